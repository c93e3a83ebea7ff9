/*
 * Runs one strategy library in a separate host process and calls it through shared memory. Inicia
 * creates a memory file, builds a Bloco in it, spawns the host with the block as descriptor 3, and
 * waits for the host to leave Carregando. Chama copies a call's inputs into the block, publishes
 * the next request number, waits for the answer number to move, and copies the commands back.
 * Encerra_Host asks the host to end, kills it if it lingers, and releases the block. A pid_ of -1
 * marks a host that is gone, and falha_ records why it stopped.
 */
#include "zandova/isolated_strategy.h"

#include "isolation/host_channel.h"
#include "match/call_frame.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

extern char **environ;

namespace zandova {

namespace fs = std::filesystem;

namespace {

// A host answers within microseconds: the program spins that long before it
// sleeps (a host's wake-up is a few microseconds more).
constexpr int64_t kEsperaAtivaNs = 50'000;
// How long a host that was asked to end may take before it is killed.
constexpr int64_t kFimEducadoNs = 200'000'000;

// Turns a waitpid status into a failure record: the signal number when a signal ended the host,
// otherwise its exit status.
FalhaEstrategia falha_do_status(int status) {
    FalhaEstrategia falha;
    if (WIFSIGNALED(status)) {
        falha.Tipo = FalhaEstrategia::Motivo::Sinal;
        falha.Sinal = WTERMSIG(status);
    } else {
        falha.Tipo = FalhaEstrategia::Motivo::Saida;
        falha.Status = WEXITSTATUS(status);
    }
    return falha;
}

} // namespace

fs::path Caminho_Host_Padrao() {
    // An environment variable that is set and not empty chooses the host program; otherwise the
    // host is looked for beside the running executable.
    if (const char *escolhido = std::getenv("ZANDOVA_STRATEGY_HOST");
        escolhido != nullptr && *escolhido != '\0') {
        return escolhido;
    }
    return Diretorio_Executavel() / kProgramaHost;
}

EstrategiaIsolada::EstrategiaIsolada(const fs::path &biblioteca, CorEquipe lado,
                                     Configuracao configuracao)
    : caminho_(fs::absolute(biblioteca).lexically_normal()), lado_(lado),
      configuracao_(std::move(configuracao)) {
    Inicia();
}

EstrategiaIsolada::~EstrategiaIsolada() { Encerra_Host(); }

// The record carries this object as its context, and the static functions cast it back, so the
// object must outlive every use of the record.
Estrategia EstrategiaIsolada::Como_Estrategia() { return {Chama, this, Escrita_Fora, Desenho}; }

void EstrategiaIsolada::Reinicia() {
    Encerra_Host();
    Inicia();
}

bool EstrategiaIsolada::Alterada_No_Disco() const { return Versao_Arquivo(caminho_) != versao_; }

// Inicia clears whatever a previous host left behind (failure, drawing, request counter), since
// Reinicia reuses the object. versao_ is read before the host loads the file, so Alterada_No_Disco
// compares against that version.
void EstrategiaIsolada::Inicia() {
    falha_.reset();
    escrita_fora_ = nullptr;
    pedido_ = 0;
    desenha_ = false;
    desenho_.Limpa();
    versao_ = Versao_Arquivo(caminho_);
    const std::string onde = caminho_.string() + ": ";

    // MFD_CLOEXEC keeps the descriptor out of other programs; the host gets its own copy through
    // the dup2 in the spawn actions.
    memoria_ = ::memfd_create("zandova-strategy-call", MFD_CLOEXEC);
    void *mapa = MAP_FAILED;
    if (memoria_ >= 0 && ::ftruncate(memoria_, sizeof(canal::Bloco)) == 0) {
        mapa =
            ::mmap(nullptr, sizeof(canal::Bloco), PROT_READ | PROT_WRITE, MAP_SHARED, memoria_, 0);
    }
    // Failing to create, size or map the memory all end here. errno is read before Encerra_Host,
    // whose system calls could change it.
    if (mapa == MAP_FAILED) {
        const std::string motivo = std::strerror(errno);
        Encerra_Host();
        throw ErroEstrategia(onde + "cannot share memory with a strategy host (" + motivo + ")");
    }
    // Placement new builds the block in the shared pages, so its atomics hold their starting
    // values before the host exists.
    bloco_ = new (mapa) canal::Bloco();

    // The host gets the block as descriptor 3 and nothing else of ours
    // (a trace file, a pipe) beyond the standard three.
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, memoria_, canal::kDescritorBloco);
    posix_spawn_file_actions_addclosefrom_np(&acoes, canal::kDescritorBloco + 1);
    const std::string host = configuracao_.Host.string();
    const std::string lado = std::to_string(Numero_Equipe(lado_));
    const std::string pai = std::to_string(::getpid());
    // The host's arguments are its own path, the library's absolute path, the team's number and
    // this program's process id.
    std::vector<char *> argumentos = {
        const_cast<char *>(host.c_str()), const_cast<char *>(caminho_.c_str()),
        const_cast<char *>(lado.c_str()), const_cast<char *>(pai.c_str()), nullptr};
    const int erro =
        ::posix_spawn(&pid_, host.c_str(), &acoes, nullptr, argumentos.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    if (erro != 0) {
        // pid_ is reset so that Encerra_Host neither asks a process to end nor kills one that was
        // never started.
        pid_ = -1;
        Encerra_Host();
        throw ErroEstrategia(onde + "cannot start the strategy host " + host + " (" +
                             std::strerror(erro) + ")");
    }

    // Limite_Carga is in milliseconds and is turned into an absolute deadline: 2000 ms gives now +
    // 2 000 000 000 ns.
    const int64_t limite = canal::Agora_Ns() + configuracao_.Limite_Carga.count() * 1'000'000;
    // The wait ends when the host leaves Carregando, when the deadline passes, or when
    // Host_Terminou reaps the host (which also sets falha_).
    const bool respondeu = canal::Espera_Mudanca(
        bloco_->Estado, static_cast<uint32_t>(canal::EstadoHost::Carregando),
        bloco_->Programa_Dormindo, kEsperaAtivaNs, limite, [this] { return !Host_Terminou(); });
    const auto estado = static_cast<canal::EstadoHost>(bloco_->Estado.load());
    // This is checked before falha_, so a host that reported Erro_Carga gives the library's own
    // message even if it has also exited.
    if (respondeu && estado == canal::EstadoHost::Erro_Carga) {
        // strnlen bounds the text by the buffer, so a message without a terminating zero is cut at
        // kTamanhoErro bytes.
        const std::string motivo(bloco_->Erro, strnlen(bloco_->Erro, canal::kTamanhoErro));
        Encerra_Host();
        throw ErroEstrategia(motivo);
    }
    // Here falha_ can only come from Host_Terminou, meaning the host process ended while it was
    // loading the library. It is copied before the host is ended.
    if (falha_) {
        const FalhaEstrategia falha = *falha_;
        Encerra_Host();
        throw FalhaNaCarga(
            onde + "the strategy host ended while loading the library: " + Texto_Motivo(falha),
            falha);
    }
    // With neither an answer nor an exit, the deadline has passed; this is reported as
    // Sem_Resposta with the limit in milliseconds.
    if (!respondeu) {
        FalhaEstrategia falha;
        falha.Tipo = FalhaEstrategia::Motivo::Sem_Resposta;
        falha.Limite_Ms = static_cast<long>(configuracao_.Limite_Carga.count());
        Encerra_Host();
        throw FalhaNaCarga(onde + "the library was not loaded within " +
                               std::to_string(configuracao_.Limite_Carga.count()) + " ms",
                           falha);
    }
    // Whether the library draws is read once, after loading, and holds for the life of this host.
    desenha_ = bloco_->Desenha != 0;
}

// Reaps the host without blocking. Once the host has ended, pid_ becomes -1 and falha_ says why,
// so later calls answer true at once.
bool EstrategiaIsolada::Host_Terminou() {
    if (pid_ <= 0) {
        return true;
    }
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) {
        return false;
    }
    pid_ = -1;
    falha_ = falha_do_status(status);
    return true;
}

// Asked to end, the host ends at its next wait; one that does not (it is
// still inside a call) is killed.
void EstrategiaIsolada::Encerra_Host() {
    if (pid_ > 0) {
        bool terminou = false;
        if (bloco_ != nullptr) {
            bloco_->Tipo = canal::Pedido::Termina;
            canal::Publica(bloco_->Pedido_Seq, ++pedido_, bloco_->Host_Dormindo);
            const int64_t limite = canal::Agora_Ns() + kFimEducadoNs;
            while (!terminou) {
                const pid_t r = ::waitpid(pid_, nullptr, WNOHANG);
                // The loop polls every 0.5 ms for up to 200 ms; a waitpid error also counts as
                // ended, leaving nothing to kill.
                terminou = r == pid_ || r < 0;
                if (!terminou && canal::Agora_Ns() >= limite) {
                    break;
                }
                if (!terminou) {
                    ::usleep(500);
                }
            }
        }
        // SIGKILL followed by a blocking waitpid makes sure the process is gone and reaped before
        // pid_ is cleared.
        if (!terminou) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    if (bloco_ != nullptr) {
        // The explicit destructor call pairs with the placement new and comes before the pages are
        // unmapped.
        bloco_->~Bloco();
        ::munmap(bloco_, sizeof(canal::Bloco));
        bloco_ = nullptr;
    }
    if (memoria_ >= 0) {
        ::close(memoria_);
        memoria_ = -1;
    }
}

bool EstrategiaIsolada::Chama(void *contexto, TEstadoEquipe *Comandos, const TEstadoEquipe *Azul,
                              const TEstadoEquipe *Amarelo, const TEstadoObjeto *Bola,
                              uint8_t Situacao) {
    auto &isolada = *static_cast<EstrategiaIsolada *>(contexto);
    // Cleared first so that a call which fails reports no write from an earlier call.
    isolada.escrita_fora_ = nullptr;
    if (!isolada.Respondendo()) {
        return false;
    }
    canal::Bloco &bloco = *isolada.bloco_;
    bloco.Tipo = canal::Pedido::Chamada;
    bloco.Situacao = Situacao;
    bloco.Comandos = *Comandos;
    bloco.Azul = *Azul;
    bloco.Amarelo = *Amarelo;
    bloco.Bola = *Bola;
    // Requests are numbered 1, 2, 3 and so on from a fresh block, and request n waits for
    // Resposta_Seq to change from n - 1. Because the wait compares for inequality, a 32-bit
    // wrap-around needs no special case.
    const uint32_t pedido = ++isolada.pedido_;
    canal::Publica(bloco.Pedido_Seq, pedido, bloco.Host_Dormindo);

    const int64_t limite =
        canal::Agora_Ns() + isolada.configuracao_.Limite_Chamada.count() * 1'000'000;
    const bool respondeu =
        canal::Espera_Mudanca(bloco.Resposta_Seq, pedido - 1, bloco.Programa_Dormindo,
                              kEsperaAtivaNs, limite, [&] { return !isolada.Host_Terminou(); });
    // On timeout, a host that is still running is killed, reaped and marked Sem_Resposta. If
    // Host_Terminou already saw it exit, falha_ holds that reason and is kept.
    if (!respondeu) {
        if (!isolada.falha_) {
            FalhaEstrategia falha;
            falha.Tipo = FalhaEstrategia::Motivo::Sem_Resposta;
            falha.Limite_Ms = static_cast<long>(isolada.configuracao_.Limite_Chamada.count());
            isolada.falha_ = falha;
            ::kill(isolada.pid_, SIGKILL);
            ::waitpid(isolada.pid_, nullptr, 0);
            isolada.pid_ = -1;
        }
        return false;
    }
    *Comandos = bloco.Comandos;
    if (isolada.desenha_) {
        // Copied before it is checked: the host may still be writing.
        isolada.desenho_ = bloco.Desenho;
        isolada.desenho_.Saneia();
    }
    isolada.escrita_fora_ = QuadroChamada::Nome_Registro(bloco.Escrita_Fora);
    isolada.duracao_ns_ = bloco.Duracao_Ns;
    return true;
}

const DesenhoEquipe *EstrategiaIsolada::Desenho(void *contexto) {
    const auto &isolada = *static_cast<EstrategiaIsolada *>(contexto);
    // A library that does not draw yields null rather than an empty drawing.
    return isolada.desenha_ ? &isolada.desenho_ : nullptr;
}

const char *EstrategiaIsolada::Escrita_Fora(void *contexto) {
    return static_cast<EstrategiaIsolada *>(contexto)->escrita_fora_;
}

} // namespace zandova
