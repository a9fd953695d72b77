#pragma once
#include <cstddef>
#include <cstdint>

// The factory banks carried as read-only data in the deliverables (made at build time by
// tools/bankgen). Types 138 programs, 155 multis, 156 FX chains; any other type gives an
// empty view.
struct FactoryBankView
{
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

FactoryBankView factoryBankData (int objectType) noexcept;
