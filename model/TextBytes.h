#pragma once
// Names and texts in records are 7-bit text: a 0 (padding) or a byte above 127 is no
// character of them. One rule for every reader of names.
constexpr bool isTextByte (int byte) noexcept { return byte > 0 && byte < 128; }

// A printable character, as the instrument's dump names are made of.
constexpr bool isPrintableByte (int byte) noexcept { return byte >= 0x20 && byte < 0x80; }
