/*
 * Inspects ELF files without loading them, to explain why a strategy library fails to load.
 * Maquina_Estrangeira reads only the identification bytes and the 16-bit machine field, and
 * compares them with the machine and word size this program was compiled for, which the
 * preprocessor picks below. Simbolos_Exportados reads the whole file into a string, checks the
 * magic, then picks 32- or 64-bit header types from the class byte and walks the section headers
 * to the dynamic symbol table and its linked string table. Every header and symbol record is read
 * through le, which refuses any record that would run past the end of the data.
 */
#include "match/elf_inspection.h"

#include <elf.h>

#include <cstring>
#include <fstream>

namespace zandova::elf {

namespace fs = std::filesystem;

namespace {

#if defined(__x86_64__)
// Picked at compile time from the target's predefined macro; a target not listed gets EM_NONE.
constexpr uint16_t kMaquinaLocal = EM_X86_64;
#elif defined(__aarch64__)
constexpr uint16_t kMaquinaLocal = EM_AARCH64;
#elif defined(__i386__)
constexpr uint16_t kMaquinaLocal = EM_386;
#elif defined(__arm__)
constexpr uint16_t kMaquinaLocal = EM_ARM;
#elif defined(__riscv)
constexpr uint16_t kMaquinaLocal = EM_RISCV;
#elif defined(__powerpc64__)
constexpr uint16_t kMaquinaLocal = EM_PPC64;
#elif defined(__s390x__)
constexpr uint16_t kMaquinaLocal = EM_S390;
#else
constexpr uint16_t kMaquinaLocal = EM_NONE;
#endif
// Word size of this build: 8-byte pointers mean a 64-bit ELF class, any other size means 32-bit.
constexpr unsigned char kClasseLocal = sizeof(void *) == 8 ? ELFCLASS64 : ELFCLASS32;

// Machines not listed fall back to their raw number; a value of 1000, for example, gives "machine
// code 1000".
std::string nome_maquina(uint16_t maquina) {
    switch (maquina) {
    case EM_X86_64:
        return "x86-64";
    case EM_386:
        return "i386";
    case EM_AARCH64:
        return "AArch64";
    case EM_ARM:
        return "ARM";
    case EM_RISCV:
        return "RISC-V";
    case EM_PPC64:
        return "PowerPC 64";
    case EM_PPC:
        return "PowerPC";
    case EM_S390:
        return "IBM z (s390)";
    case EM_MIPS:
        return "MIPS";
    case EM_SPARCV9:
        return "SPARC V9";
    case 258: // EM_LOONGARCH, missing from older headers
        return "LoongArch";
    default:
        return "machine code " + std::to_string(maquina);
    }
}

// Only ELFCLASS64 reads as 64-bit; any other class byte, including an invalid one, is described as
// 32-bit.
std::string descricao(uint16_t maquina, unsigned char classe) {
    return nome_maquina(maquina) + (classe == ELFCLASS64 ? ", 64-bit" : ", 32-bit");
}

// The whole file; empty for anything that is not a readable regular file.
std::string conteudo(const fs::path &arquivo) {
    // The error_code overloads keep a missing or unreadable path from throwing, and a failed check
    // counts as not a regular file.
    std::error_code erro;
    if (!fs::is_regular_file(arquivo, erro)) {
        return {};
    }
    std::ifstream entrada(arquivo, std::ios::binary);
    std::string dados;
    // The buffer is sized from the filesystem's reported size, and a size error or short read
    // gives an empty string rather than partial data.
    dados.resize(static_cast<std::size_t>(fs::file_size(arquivo, erro)));
    if (erro || !entrada.read(dados.data(), static_cast<std::streamsize>(dados.size()))) {
        return {};
    }
    return dados;
}

bool e_elf(const std::string &dados) {
    // Requires the whole identification block, so that the class byte read later lies inside the
    // data.
    return dados.size() >= EI_NIDENT && std::memcmp(dados.data(), ELFMAG, SELFMAG) == 0;
}

// A record of the file at an offset, when the file holds all of it.
template <typename Registro>
std::optional<Registro> le(const std::string &dados, uint64_t posicao) {
    // The offset is checked first so the subtraction cannot wrap: with 100 bytes of data and a
    // 64-byte record, offset 36 fits (64 left) and offset 40 does not (60 left).
    if (posicao > dados.size() || dados.size() - posicao < sizeof(Registro)) {
        return std::nullopt;
    }
    // Copied with memcpy because the offset need not be aligned for the record type.
    Registro registro;
    std::memcpy(&registro, dados.data() + posicao, sizeof registro);
    return registro;
}

// The defined symbols of the dynamic symbol table, read through the
// section headers (present in every library a linker writes).
template <typename Cabecalho, typename Secao, typename Simbolo>
std::vector<std::string> simbolos(const std::string &dados) {
    std::vector<std::string> nomes;
    const auto cabecalho = le<Cabecalho>(dados, 0);
    // A section header size other than this class's layout means the table cannot be walked with
    // these types, so no symbols are reported.
    if (!cabecalho || cabecalho->e_shentsize != sizeof(Secao)) {
        return nomes;
    }
    for (unsigned i = 0; i < cabecalho->e_shnum; ++i) {
        const auto secao = le<Secao>(dados, cabecalho->e_shoff + uint64_t{i} * sizeof(Secao));
        // Only dynamic symbol tables whose entry size matches this class are read; other sections
        // are skipped, not treated as errors.
        if (!secao || secao->sh_type != SHT_DYNSYM || secao->sh_entsize != sizeof(Simbolo)) {
            continue;
        }
        // A symbol table's sh_link names its string table, and that section header is read in the
        // same bounded way.
        const auto textos =
            le<Secao>(dados, cabecalho->e_shoff + uint64_t{secao->sh_link} * sizeof(Secao));
        if (!textos || textos->sh_offset > dados.size()) {
            continue;
        }
        // Names are read no further than the string table's end or the file's end, whichever comes
        // first.
        const uint64_t fim_textos =
            std::min<uint64_t>(dados.size(), textos->sh_offset + textos->sh_size);
        for (uint64_t s = 0; s < secao->sh_size / sizeof(Simbolo); ++s) {
            const auto simbolo = le<Simbolo>(dados, secao->sh_offset + s * sizeof(Simbolo));
            // Undefined entries (imports) and unnamed entries are left out, leaving only what the
            // library defines.
            if (!simbolo || simbolo->st_shndx == SHN_UNDEF || simbolo->st_name == 0) {
                continue;
            }
            const uint64_t inicio = textos->sh_offset + simbolo->st_name;
            if (inicio >= fim_textos) {
                continue;
            }
            const char *nome = dados.data() + inicio;
            // strnlen stops at the terminator or at the table's end, so a name without a
            // terminator is cut short instead of being read past the table.
            nomes.emplace_back(nome, strnlen(nome, fim_textos - inicio));
        }
    }
    return nomes;
}

} // namespace

std::string Maquina_Local() { return descricao(kMaquinaLocal, kClasseLocal); }

std::optional<std::string> Maquina_Estrangeira(const fs::path &arquivo) {
    // e_machine sits at the same offset in both classes: after the 16 bytes
    // of identification and the 2 of the file type.
    std::ifstream entrada(arquivo, std::ios::binary);
    // Twenty bytes cover the identification plus the file type and machine fields; a shorter file
    // fails the read and gives nothing.
    unsigned char cabecalho[EI_NIDENT + 4] = {};
    if (!entrada.read(reinterpret_cast<char *>(cabecalho), sizeof cabecalho) ||
        std::memcmp(cabecalho, ELFMAG, SELFMAG) != 0) {
        return std::nullopt;
    }
    const unsigned char classe = cabecalho[EI_CLASS];
    // Any encoding other than little-endian is read as big-endian: bytes 0x34 0x12 give 0x1234
    // when little-endian and 0x3412 otherwise.
    const bool pequeno = cabecalho[EI_DATA] == ELFDATA2LSB;
    const uint16_t maquina =
        pequeno ? static_cast<uint16_t>(cabecalho[EI_NIDENT + 2] | cabecalho[EI_NIDENT + 3] << 8)
                : static_cast<uint16_t>(cabecalho[EI_NIDENT + 2] << 8 | cabecalho[EI_NIDENT + 3]);
    // Both machine and class must match to count as local, so a file for this machine with the
    // other word size is reported as foreign.
    if (maquina == kMaquinaLocal && classe == kClasseLocal) {
        return std::nullopt;
    }
    return descricao(maquina, classe);
}

std::vector<std::string> Simbolos_Exportados(const fs::path &arquivo) {
    const std::string dados = conteudo(arquivo);
    if (!e_elf(dados)) {
        return {};
    }
    // The class byte chooses the 32- or 64-bit structures; anything but ELFCLASS64 is read as
    // 32-bit.
    if (static_cast<unsigned char>(dados[EI_CLASS]) == ELFCLASS64) {
        return simbolos<Elf64_Ehdr, Elf64_Shdr, Elf64_Sym>(dados);
    }
    return simbolos<Elf32_Ehdr, Elf32_Shdr, Elf32_Sym>(dados);
}

} // namespace zandova::elf
