#!/usr/bin/env bash
# Installs what the build needs (Debian packages), builds both plug-ins and installs them
# where Linux hosts look for them (~/.vst3 and ~/.vst). QUENDA_INSTALL=0 leaves them in the
# build folder only.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build pkg-config ccache
          juce-modules-source fst-dev
          libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev
          libxinerama-dev libxcursor-dev libxext-dev libgl-dev libpng-dev libjpeg-dev zlib1g-dev
          libgtest-dev libbenchmark-dev xvfb xauth gdb
          clang libclang-rt-14-dev)

missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$BUILD_DIR" --target Quenda_VST3 QuendaVST2_VST
echo "VST3: $BUILD_DIR/Quenda_artefacts/Release/VST3/T7310-61 Quenda.vst3"
echo "VST2: $BUILD_DIR/QuendaVST2_artefacts/Release/VST/T7310-61 Quenda.so"

if [ "${QUENDA_INSTALL:-1}" != 0 ]; then
    # Copied under a temporary name first, so a host scanning meanwhile never sees half a bundle.
    install_plugin() {  # built plug-in, destination folder
        local dest
        dest="$2/$(basename "$1")"
        mkdir -p "$2"
        rm -rf "$dest.installing"
        cp -R "$1" "$dest.installing"
        rm -rf "$dest"
        mv "$dest.installing" "$dest"
        echo "Installed: $dest"
    }
    install_plugin "$BUILD_DIR/Quenda_artefacts/Release/VST3/T7310-61 Quenda.vst3" "$HOME/.vst3"
    install_plugin "$BUILD_DIR/QuendaVST2_artefacts/Release/VST/T7310-61 Quenda.so" "$HOME/.vst"
    echo "(QUENDA_INSTALL=0 builds without installing.)"
fi
