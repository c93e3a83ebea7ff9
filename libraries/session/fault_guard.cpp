#include "session/fault_guard.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <unistd.h>

namespace zandova {

namespace {

// The call now running: 0 when none, otherwise its sequence number shifted
// left by one with the team in the low bit. Whoever ends the program on a
// fault first claims the call, so that a signal, an exit and the watchdog
// never report one fault twice, and a call that returns after the watchdog
// claimed it goes no further.
std::atomic<uint64_t> g_chamada{0};
constexpr uint64_t kReivindicada = ~uint64_t{0};
std::atomic<GuardaFalhas *> g_guarda{nullptr};

// Signals that a faulty call raises itself (a bad access, abort, a trap),
// and signals that end the program only when the call sent them to its own
// process: the same from outside (Ctrl-C, kill) is not the strategy's.
constexpr int kSinaisDaChamada[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};
constexpr int kSinaisEnviados[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};

struct AcaoAnterior {
    int Sinal;
    struct sigaction Acao;
};
std::vector<AcaoAnterior> g_anteriores;

// Room for a handler even when the call overflowed its stack.
constexpr std::size_t kPilhaAlternativa = 256 * 1024;
std::vector<char> g_pilha;
stack_t g_pilha_anterior{};

constexpr std::size_t kDescargas = 8;
std::array<std::pair<GuardaFalhas::Descarga, void *>, kDescargas> g_descargas{};
std::atomic<std::size_t> g_n_descargas{0};

struct Identidade {
    char Programa[64];
    char Bibliotecas[2][4096];
    std::atomic<long> *Passo;
    int Saidas[3];
};
Identidade g_identidade{};

void copia(char *destino, std::size_t tamanho, const std::string &texto) {
    std::snprintf(destino, tamanho, "%s", texto.c_str());
}

void escreve_tudo(int descritor, const char *texto, std::size_t tamanho) {
    while (tamanho > 0) {
        const ssize_t n = ::write(descritor, texto, tamanho);
        if (n <= 0) {
            return;
        }
        texto += n;
        tamanho -= static_cast<std::size_t>(n);
    }
}

[[noreturn]] void espera_para_sempre() {
    for (;;) {
        ::pause();
    }
}

// Claims the running call; false when there is none. A call claimed by
// another thread never comes back here: that thread ends the program.
bool reivindica(uint64_t &chamada) {
    chamada = g_chamada.load();
    for (;;) {
        if (chamada == 0) {
            return false;
        }
        if (chamada == kReivindicada) {
            espera_para_sempre();
        }
        if (g_chamada.compare_exchange_weak(chamada, kReivindicada)) {
            return true;
        }
    }
}

// The line, everything complete written out, and the fault's status.
[[noreturn]] void encerra(uint64_t chamada, const FalhaEstrategia &falha, int saida) {
    const CorEquipe lado = Equipe_Do_Numero(static_cast<unsigned>(chamada & 1));
    char linha[4096 + 512];
    std::size_t n = 0;
    const auto poe = [&](const char *texto) {
        for (; *texto != '\0' && n + 1 < sizeof linha; ++texto) {
            linha[n++] = *texto;
        }
    };
    poe(g_identidade.Programa);
    poe(": ");
    n += Escreve_Falha(linha + n, sizeof linha - n - 1, Cor_Em_Ingles(lado),
                       g_identidade.Bibliotecas[Numero_Equipe(lado)],
                       g_identidade.Passo->load(std::memory_order_relaxed), falha);
    linha[n++] = '\n';
    for (std::size_t i = 0; i < g_n_descargas.load(); ++i) {
        g_descargas[i].first(g_descargas[i].second);
    }
    escreve_tudo(STDERR_FILENO, linha, n);
    ::_exit(saida);
}

bool enviado_pelo_processo(const siginfo_t *info) {
    return (info->si_code == SI_USER || info->si_code == SI_TKILL || info->si_code == SI_QUEUE) &&
           info->si_pid == ::getpid();
}

bool sinal_da_chamada(int sinal) {
    for (const int s : kSinaisDaChamada) {
        if (s == sinal) {
            return true;
        }
    }
    return false;
}

// A signal that is not a call's fault gets the handling it had before.
void devolve(int sinal, const siginfo_t *info) {
    for (const AcaoAnterior &anterior : g_anteriores) {
        if (anterior.Sinal == sinal) {
            ::sigaction(sinal, &anterior.Acao, nullptr);
        }
    }
    // A fault of an instruction happens again on return; a sent signal
    // must be sent again (it stays blocked until the handler returns).
    if (info->si_code <= 0) {
        ::raise(sinal);
    }
}

void trata_sinal(int sinal, siginfo_t *info, void *) {
    const int erro_salvo = errno;
    uint64_t chamada = 0;
    const bool da_chamada = sinal_da_chamada(sinal) || enviado_pelo_processo(info);
    if (g_guarda.load() == nullptr || !da_chamada || !reivindica(chamada)) {
        devolve(sinal, info);
        errno = erro_salvo;
        return;
    }
    FalhaEstrategia falha;
    falha.Tipo = FalhaEstrategia::Motivo::Sinal;
    falha.Sinal = sinal;
    encerra(chamada, falha, g_identidade.Saidas[0]);
}

void ao_sair(int status, void *) {
    uint64_t chamada = 0;
    if (g_guarda.load() == nullptr || !reivindica(chamada)) {
        return;
    }
    // Whatever the strategy printed comes before the line.
    std::fflush(stdout);
    FalhaEstrategia falha;
    falha.Tipo = FalhaEstrategia::Motivo::Saida;
    falha.Status = status;
    encerra(chamada, falha, g_identidade.Saidas[1]);
}

void instala_sinais() {
    g_pilha.assign(kPilhaAlternativa, 0);
    stack_t pilha{};
    pilha.ss_sp = g_pilha.data();
    pilha.ss_size = g_pilha.size();
    ::sigaltstack(&pilha, &g_pilha_anterior);
    struct sigaction acao {};
    acao.sa_sigaction = trata_sinal;
    acao.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&acao.sa_mask);
    g_anteriores.clear();
    for (const auto *lista : {&kSinaisDaChamada, &kSinaisEnviados}) {
        for (const int sinal : *lista) {
            AcaoAnterior anterior{sinal, {}};
            ::sigaction(sinal, &acao, &anterior.Acao);
            g_anteriores.push_back(anterior);
        }
    }
}

void desinstala_sinais() {
    for (const AcaoAnterior &anterior : g_anteriores) {
        ::sigaction(anterior.Sinal, &anterior.Acao, nullptr);
    }
    g_anteriores.clear();
    ::sigaltstack(&g_pilha_anterior, nullptr);
}

} // namespace

GuardaFalhas::GuardaFalhas(Configuracao configuracao) : configuracao_(std::move(configuracao)) {
    GuardaFalhas *nenhuma = nullptr;
    if (!g_guarda.compare_exchange_strong(nenhuma, this)) {
        throw std::runtime_error("a fault guard is installed already");
    }
    copia(g_identidade.Programa, sizeof g_identidade.Programa, configuracao_.Programa);
    g_identidade.Passo = &passo_;
    g_identidade.Saidas[0] = configuracao_.Saida_Sinal;
    g_identidade.Saidas[1] = configuracao_.Saida_Exit;
    g_identidade.Saidas[2] = configuracao_.Saida_Sem_Resposta;
    g_n_descargas.store(0);
    // on_exit cannot be undone: it is registered once, and does nothing
    // while no guard is installed.
    static const bool registrado = ::on_exit(ao_sair, nullptr) == 0;
    (void)registrado;
    instala_sinais();
    vigia_ = std::thread([this] { Vigia(); });
}

GuardaFalhas::~GuardaFalhas() {
    {
        const std::lock_guard<std::mutex> trava(mutex_);
        parar_ = true;
    }
    acorda_.notify_all();
    vigia_.join();
    desinstala_sinais();
    g_guarda.store(nullptr);
}

Estrategia GuardaFalhas::Protege(Estrategia estrategia, CorEquipe lado,
                                 const std::string &biblioteca) {
    Vigiada &vigiada = vigiadas_[lado];
    vigiada = {this, estrategia, lado, biblioteca};
    copia(g_identidade.Bibliotecas[Numero_Equipe(lado)], sizeof g_identidade.Bibliotecas[0],
          biblioteca);
    // The guarded strategy runs in this process, in the match's own frame:
    // it has no frame of its own to report on. Its drawings are its own.
    return {Chama_Vigiada, &vigiada, nullptr,
            estrategia.Desenho != nullptr ? Desenho_Vigiada : nullptr};
}

const DesenhoEquipe *GuardaFalhas::Desenho_Vigiada(void *contexto) {
    return static_cast<const Vigiada *>(contexto)->Interna.Desenho_Atual();
}

void GuardaFalhas::Ao_Falhar(Descarga descarga, void *contexto) {
    const std::size_t n = g_n_descargas.load();
    if (n >= kDescargas) {
        throw std::runtime_error("too many outputs for the fault guard");
    }
    g_descargas[n] = {descarga, contexto};
    g_n_descargas.store(n + 1);
}

bool GuardaFalhas::Chama_Vigiada(void *contexto, TEstadoEquipe *Comandos, const TEstadoEquipe *Azul,
                                 const TEstadoEquipe *Amarelo, const TEstadoObjeto *Bola,
                                 uint8_t Situacao) {
    auto &vigiada = *static_cast<Vigiada *>(contexto);
    static uint64_t sequencia = 0;
    uint64_t chamada = (++sequencia << 1) | Numero_Equipe(vigiada.Lado);
    // Release: whoever claims this call sees everything written before it
    // (the trace rows it writes out).
    g_chamada.store(chamada, std::memory_order_release);
    const bool respondeu =
        vigiada.Interna.Chama(vigiada.Interna.Contexto, Comandos, Azul, Amarelo, Bola, Situacao);
    // Too late: the watchdog has claimed this call and is ending the
    // program with its line.
    if (!g_chamada.compare_exchange_strong(chamada, 0)) {
        espera_para_sempre();
    }
    return respondeu;
}

// Polls which call runs: a call seen running for longer than the limit is
// claimed. The call may have begun up to one poll before it was first
// seen, so it has run at least the limit when it is claimed.
void GuardaFalhas::Vigia() {
    const auto limite = configuracao_.Limite_Chamada;
    const auto periodo =
        std::clamp(limite / 20, std::chrono::milliseconds(1), std::chrono::milliseconds(50));
    uint64_t vista = 0;
    auto desde = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> trava(mutex_);
    while (!acorda_.wait_for(trava, periodo, [this] { return parar_; })) {
        const uint64_t agora = g_chamada.load();
        const auto instante = std::chrono::steady_clock::now();
        if (agora == 0 || agora == kReivindicada || agora != vista) {
            vista = agora;
            desde = instante;
            continue;
        }
        uint64_t chamada = agora;
        if (instante - desde >= limite &&
            g_chamada.compare_exchange_strong(chamada, kReivindicada)) {
            FalhaEstrategia falha;
            falha.Tipo = FalhaEstrategia::Motivo::Sem_Resposta;
            falha.Limite_Ms = static_cast<long>(limite.count());
            encerra(agora, falha, g_identidade.Saidas[2]);
        }
    }
}

} // namespace zandova
