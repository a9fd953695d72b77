#include "resources/FactoryBanks.h"
#include "model/RecordLayout.h"

#if QUENDA_BANKS_AS_ARRAYS
// Defined by the C arrays the generator writes where no assembler can include the files.
extern "C" const std::uint8_t quenda_program_bank[], quenda_multi_bank[], quenda_fxchain_bank[];
extern "C" const std::size_t quenda_program_bank_size, quenda_multi_bank_size, quenda_fxchain_bank_size;
 #define QUENDA_BANK(name) FactoryBankView { name, name##_size }
#else
// Defined by the assembler file that includes the generated bank files.
extern "C" const std::uint8_t quenda_program_bank_begin[], quenda_program_bank_end[];
extern "C" const std::uint8_t quenda_multi_bank_begin[], quenda_multi_bank_end[];
extern "C" const std::uint8_t quenda_fxchain_bank_begin[], quenda_fxchain_bank_end[];
 #define QUENDA_BANK(name) FactoryBankView { name##_begin, (std::size_t) (name##_end - name##_begin) }
#endif

FactoryBankView factoryBankData (int objectType) noexcept
{
    switch (objectType)
    {
        case otProgram: return QUENDA_BANK (quenda_program_bank);
        case otMulti:   return QUENDA_BANK (quenda_multi_bank);
        case otFxChain: return QUENDA_BANK (quenda_fxchain_bank);
        default:  return {};
    }
}
