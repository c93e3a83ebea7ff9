/*
 * Formats the report of a strategy that failed, whether it crashed on a signal, called exit, or
 * gave no answer in time, into fixed buffers through Linha, a bounded appender that cuts text
 * instead of overflowing. Escreve_Motivo writes the reason alone. Escreve_Falha builds the reason
 * first and then prefixes the team colour, library and step. Texto_Motivo and Texto_Falha wrap
 * these in std::string by writing into a sized buffer and keeping only the returned length.
 * Saida_Da_Falha maps each failure kind to an exit code from saida_falha.
 */
#include "zandova/strategy_fault.h"

#include "zandova/rules.h"

#include <cstring>

namespace zandova {

namespace {

// Appends to a fixed buffer, always leaving it terminated; what does not
// fit is cut. Only plain stores: safe in a signal handler.
class Linha {
  public:
    // With a size of zero the buffer is never touched, and Poe also writes nothing, because usado_
    // + 1 < 0 is false.
    Linha(char *destino, std::size_t tamanho) : destino_(destino), tamanho_(tamanho) {
        if (tamanho_ > 0) {
            destino_[0] = '\0';
        }
    }
    Linha &operator<<(const char *texto) {
        for (; texto != nullptr && *texto != '\0'; ++texto) {
            Poe(*texto);
        }
        return *this;
    }
    Linha &operator<<(long numero) {
        // A 64-bit unsigned long has at most 20 decimal digits, so 24 slots always hold the
        // magnitude.
        char algarismos[24];
        int n = 0;
        // Negative numbers are formed from their magnitude as unsigned, so
        // that the most negative one has no overflow.
        unsigned long resto = numero < 0 ? 0UL - static_cast<unsigned long>(numero)
                                         : static_cast<unsigned long>(numero);
        // The do-while makes zero still produce "0". Digits are stored least significant first and
        // written out in reverse: -305 stores 5, 0, 3 and appends "-305".
        do {
            algarismos[n++] = static_cast<char>('0' + resto % 10);
            resto /= 10;
        } while (resto != 0);
        if (numero < 0) {
            Poe('-');
        }
        while (n > 0) {
            Poe(algarismos[--n]);
        }
        return *this;
    }
    // Characters written, without the terminator; this is never more than tamanho - 1.
    std::size_t Comprimento() const { return usado_; }

  private:
    // One byte is always kept for '\0': with tamanho 16 at most 15 characters fit. The terminator
    // is rewritten after each character, so the buffer is terminated after every call.
    void Poe(char c) {
        if (usado_ + 1 < tamanho_) {
            destino_[usado_++] = c;
            destino_[usado_] = '\0';
        }
    }
    char *destino_;
    std::size_t tamanho_;
    std::size_t usado_ = 0;
};

constexpr std::size_t kMaiorLinha = 4096;

} // namespace

// sigabbrev_np gives the name without its prefix ("SEGV" becomes "SIGSEGV") or null for an unknown
// number, which yields e.g. "signal 99". The 16 bytes hold "signal " plus up to 8 more characters.
const char *Nome_Sinal(int sinal, char (&buffer)[16]) {
    if (const char *abreviado = sigabbrev_np(sinal)) {
        Linha(buffer, sizeof buffer) << "SIG" << abreviado;
    } else {
        Linha(buffer, sizeof buffer) << "signal " << static_cast<long>(sinal);
    }
    return buffer;
}

// Returns the length written. If Tipo matches none of the cases, the buffer stays empty and 0 is
// returned.
std::size_t Escreve_Motivo(char *destino, std::size_t tamanho, const FalhaEstrategia &falha) {
    Linha linha(destino, tamanho);
    switch (falha.Tipo) {
    case FalhaEstrategia::Motivo::Sinal: {
        char nome[16];
        linha << "crashed with " << Nome_Sinal(falha.Sinal, nome);
        // For an unknown signal sigdescr_np gives null and the parenthesised description is left
        // out.
        if (const char *descricao = sigdescr_np(falha.Sinal)) {
            linha << " (" << descricao << ")";
        }
        break;
    }
    case FalhaEstrategia::Motivo::Saida:
        linha << "called exit(" << static_cast<long>(falha.Status) << ")";
        break;
    case FalhaEstrategia::Motivo::Sem_Resposta:
        linha << "no answer within " << falha.Limite_Ms << " ms";
        break;
    }
    return linha.Comprimento();
}

std::size_t Escreve_Falha(char *destino, std::size_t tamanho, const char *cor,
                          const char *biblioteca, long passo, const FalhaEstrategia &falha) {
    // The reason is cut at 255 characters here, and the whole line is cut again to tamanho.
    char motivo[256];
    Escreve_Motivo(motivo, sizeof motivo, falha);
    Linha linha(destino, tamanho);
    linha << cor << " strategy " << biblioteca << " failed at step " << passo << ": " << motivo;
    return linha.Comprimento();
}

std::string Texto_Motivo(const FalhaEstrategia &falha) {
    char texto[256];
    // The string takes exactly the returned count of characters, so nothing past the terminator is
    // copied.
    return {texto, Escreve_Motivo(texto, sizeof texto, falha)};
}

std::string Texto_Falha(CorEquipe lado, const std::string &biblioteca, long passo,
                        const FalhaEstrategia &falha) {
    // The text is written into kMaiorLinha bytes and then shrunk to the written length; anything
    // past 4095 characters is lost.
    std::string texto(kMaiorLinha, '\0');
    texto.resize(Escreve_Falha(texto.data(), texto.size(), Cor_Em_Ingles(lado), biblioteca.c_str(),
                               passo, falha));
    return texto;
}

// Sinal, and any Tipo not listed, falls through to kSinal.
int Saida_Da_Falha(const FalhaEstrategia &falha) {
    switch (falha.Tipo) {
    case FalhaEstrategia::Motivo::Sinal:
        break;
    case FalhaEstrategia::Motivo::Saida:
        return saida_falha::kExit;
    case FalhaEstrategia::Motivo::Sem_Resposta:
        return saida_falha::kSem_Resposta;
    }
    return saida_falha::kSinal;
}

// Any colour other than Azul reads as "yellow".
const char *Cor_Em_Ingles(CorEquipe lado) { return lado == CorEquipe::Azul ? "blue" : "yellow"; }

} // namespace zandova
