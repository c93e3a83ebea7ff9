// zandova-strategy-host: loads one strategy library and answers the calls
// of the program that started it, through the memory block it was handed
// as descriptor 3. Each call runs in a call frame of its own, as in the
// match; a write outside the command record is reported with the answer.
// The host ends when asked to, or when the program that started it is gone.
#include "isolation/host_channel.h"
#include "isolation/leak_checker_off.h"
#include "isolation/process_confinement.h"
#include "match/call_frame.h"
#include "zandova/rules.h"
#include "zandova/strategy.h"
#include "zandova/strategy_drawing.h"

#include <sys/mman.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace {

using namespace zandova;

// The host sleeps at once: a match has two hosts and the program, and on a
// machine of two cores a host that spins takes the processor from the very
// host whose answer the program is waiting for. The program spins instead.
constexpr int64_t kEsperaAtivaNs = 0;
// How often the host looks whether the program that started it is still
// there; without it the host ends, also in the middle of a call that never
// returns.
constexpr auto kVerificaPai = std::chrono::milliseconds(200);

constexpr const char *kUso = "usage: zandova-strategy-host LIBRARY SIDE PARENT_PID\n"
                             "Started by the Zandova programs, with the call block as "
                             "descriptor 3; not meant to be run by hand.\n";

bool numero(std::string_view texto, long &valor) {
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    return erro == std::errc() && fim == texto.data() + texto.size();
}

// A strategy's fatal signal ends the host by that signal, so that the
// program can name it: whatever handler a runtime put there (a sanitizer's
// reports and exits with a status of its own) is taken away.
void sinais_fatais_padrao() {
    for (const int sinal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS}) {
        std::signal(sinal, SIG_DFL);
    }
}

void responde(canal::Bloco &bloco, canal::EstadoHost estado) {
    canal::Publica(bloco.Estado, static_cast<uint32_t>(estado), bloco.Programa_Dormindo);
}

} // namespace

int main(int argc, char **argv) {
    long lado = 0;
    long pai = 0;
    if (argc != 4 || !numero(argv[2], lado) || (lado != 0 && lado != 1) || !numero(argv[3], pai)) {
        std::fputs(kUso, stderr);
        return 2;
    }
    void *mapa = ::mmap(nullptr, sizeof(canal::Bloco), PROT_READ | PROT_WRITE, MAP_SHARED,
                        canal::kDescritorBloco, 0);
    if (mapa == MAP_FAILED) {
        std::fprintf(stderr, "zandova-strategy-host: no call block on descriptor %d\n",
                     canal::kDescritorBloco);
        return 2;
    }
    ::close(canal::kDescritorBloco);
    canal::Bloco &bloco = *static_cast<canal::Bloco *>(mapa);
    // A line a strategy prints is out before a crash can lose it.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    sinais_fatais_padrao();
    // Confined before the library's constructors run: nothing the strategy
    // starts can outlive the host.
    if (const std::string erro = Confina_Processo(); !erro.empty()) {
        std::snprintf(bloco.Erro, sizeof bloco.Erro, "%s: %s", argv[1], erro.c_str());
        responde(bloco, canal::EstadoHost::Erro_Carga);
        ::_exit(1);
    }
    std::unique_ptr<BibliotecaEstrategia> biblioteca;
    try {
        biblioteca = std::make_unique<BibliotecaEstrategia>(
            argv[1], Equipe_Do_Numero(static_cast<unsigned>(lado)));
    } catch (const ErroEstrategia &erro) {
        std::snprintf(bloco.Erro, sizeof bloco.Erro, "%s", erro.what());
        responde(bloco, canal::EstadoHost::Erro_Carga);
        // Straight out: nothing at exit (a leak checker would want to trace
        // the process, which the filter forbids).
        std::fflush(nullptr);
        ::_exit(1);
    }
    const TAcoes_Robos acoes = biblioteca->Acoes_Robos();
    const auto quadro = std::make_unique<QuadroChamada>();
    ColetorDesenho *const coletor = biblioteca->Coletor();
    bloco.Desenha = coletor != nullptr ? 1 : 0;
    responde(bloco, canal::EstadoHost::Pronto);

    // A thread of its own, so that the host goes with its program even while
    // the strategy loops for ever (a thread that ended the program's side
    // would take a death signal with it: a signal is not used).
    std::thread([pai] {
        while (::getppid() == static_cast<pid_t>(pai)) {
            std::this_thread::sleep_for(kVerificaPai);
        }
        ::_exit(0);
    }).detach();

    uint32_t visto = 0;
    for (;;) {
        canal::Espera_Mudanca(
            bloco.Pedido_Seq, visto, bloco.Host_Dormindo, kEsperaAtivaNs, 0, [] { return true; },
            kVerificaPai.count() * 1'000'000);
        visto = bloco.Pedido_Seq.load(std::memory_order_acquire);
        if (bloco.Tipo == canal::Pedido::Termina) {
            // The library's own destructors are not run: a strategy keeps
            // no state, and one that crashes on the way out would be
            // reported for nothing. What it printed is not lost.
            std::fflush(stdout);
            ::_exit(0);
        }
        quadro->Prepara(bloco.Comandos, bloco.Azul, bloco.Amarelo, bloco.Bola);
        if (coletor != nullptr) {
            coletor->Abre_Chamada();
        }
        const int64_t inicio = canal::Agora_Ns();
        acoes(quadro->Comandos(), quadro->Azul(), quadro->Amarelo(), quadro->Bola(),
              bloco.Situacao);
        bloco.Duracao_Ns = canal::Agora_Ns() - inicio;
        if (coletor != nullptr) {
            coletor->Fecha_Chamada();
            bloco.Desenho = coletor->Desenho();
        }
        bloco.Escrita_Fora = quadro->Indice_Escrita_Fora(bloco.Azul, bloco.Amarelo, bloco.Bola);
        bloco.Comandos = quadro->Comandos_Escritos();
        canal::Publica(bloco.Resposta_Seq, visto, bloco.Programa_Dormindo);
    }
}
