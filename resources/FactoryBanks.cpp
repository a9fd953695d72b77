#include "resources/FactoryBanks.h"
#include "model/RecordLayout.h"

// Defined by the assembler file that includes the generated bank files.
extern "C" const std::uint8_t quenda_program_bank_begin[], quenda_program_bank_end[];
extern "C" const std::uint8_t quenda_multi_bank_begin[], quenda_multi_bank_end[];
extern "C" const std::uint8_t quenda_fxchain_bank_begin[], quenda_fxchain_bank_end[];

namespace
{
FactoryBankView view (const std::uint8_t* begin, const std::uint8_t* end) noexcept
{
    return { begin, (std::size_t) (end - begin) };
}
} // namespace

FactoryBankView factoryBankData (int objectType) noexcept
{
    switch (objectType)
    {
        case otProgram: return view (quenda_program_bank_begin, quenda_program_bank_end);
        case otMulti:   return view (quenda_multi_bank_begin, quenda_multi_bank_end);
        case otFxChain: return view (quenda_fxchain_bank_begin, quenda_fxchain_bank_end);
        default:  return {};
    }
}
