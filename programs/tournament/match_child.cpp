#include "tournament/match_child.h"

#include "session/match_session.h"
#include "session/strategy_loading.h"
#include "tournament/tournament_recording.h"
#include "zandova/strategy.h"
#include "zandova/unattended_match.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>

namespace zandova::torneio {

namespace {

// CPU seconds past the wall-time limit before the kernel stops a child the
// worker could not: the worker's own watch always comes first.
constexpr double kFolgaCpuS = 2;
// The descriptor of the child's channel to the worker, once the others
// are closed.
constexpr int kCanalFilho = 3;

void escreve_mensagem(PaginaPartida &pagina, const std::string &texto) {
    const std::size_t tamanho = std::min(texto.size(), sizeof pagina.Mensagem - 1);
    std::memcpy(pagina.Mensagem, texto.data(), tamanho);
    pagina.Mensagem[tamanho] = '\0';
}

// A strategy called through the page: the worker sees whose call is
// running, and for how long.
struct Vigiada {
    // The library's strategy: its Acoes_Robos, with its drawings gathered
    // around each call when it draws.
    Estrategia Interna;
    PaginaPartida *Pagina;
    CorEquipe Equipe;

    Estrategia Como_Estrategia() {
        return {chama, this, nullptr, Interna.Desenho != nullptr ? desenho : nullptr};
    }

    static bool chama(void *contexto, TEstadoEquipe *Comandos, const TEstadoEquipe *Azul,
                      const TEstadoEquipe *Amarelo, const TEstadoObjeto *Bola, uint8_t Situacao) {
        const Vigiada &vigiada = *static_cast<const Vigiada *>(contexto);
        vigiada.Pagina->Entra(vigiada.Equipe);
        vigiada.Interna.Chama(vigiada.Interna.Contexto, Comandos, Azul, Amarelo, Bola, Situacao);
        vigiada.Pagina->Sai();
        return true;
    }
    static const DesenhoEquipe *desenho(void *contexto) {
        return static_cast<const Vigiada *>(contexto)->Interna.Desenho_Atual();
    }
};

// Never unloaded: the child ends with its match, and no code of a library
// (its destructors) may run once the match is over.
const BibliotecaEstrategia &carrega(const std::string &caminho, CorEquipe equipe,
                                    PaginaPartida &pagina) {
    pagina.Entra(equipe);
    // Told its colour (Define_Lado), as zandova-match tells it; the second
    // team of a file already loaded gets an instance of its own.
    // In this process: the child is the match's own, and the worker
    // watches it.
    const auto *carregada =
        new EstrategiaCarregada(caminho, equipe, {CargaEstrategia::Onde::Neste_Processo, {}});
    pagina.Sai();
    return *carregada->Biblioteca();
}

void anota_passo(const PartidaAutomatica &partida, PaginaPartida &pagina) {
    pagina.Gols_Azul.store(partida.Estado().Gols_Azul, std::memory_order_relaxed);
    pagina.Gols_Amarelo.store(partida.Estado().Gols_Amarelo, std::memory_order_relaxed);
    if (const auto &chamada = partida.Chamada_Do_Passo()) {
        auto &contagem = pagina.Chamadas[static_cast<std::size_t>(chamada->Botao)];
        contagem.store(contagem.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
}

// The child's part of each step: the step under way and the score on the
// page, where the worker watches them, and the match file.
class AcompanhamentoFilho final : public AcompanhamentoPartida {
  public:
    AcompanhamentoFilho(PaginaPartida &pagina, std::optional<GravacaoTorneio> &gravacao)
        : pagina_(pagina), gravacao_(gravacao) {}

    void Antes_Do_Passo(long k) override {
        if (k > 0) {
            pagina_.Passo.store(static_cast<int32_t>(k), std::memory_order_relaxed);
        }
    }
    bool Depois_Do_Passo(long k, const PartidaAutomatica &partida,
                         const RelatorioPasso &relatorio) override {
        anota_passo(partida, pagina_);
        if (gravacao_) {
            gravacao_->Passo(k, partida, relatorio);
        }
        return true;
    }

  private:
    PaginaPartida &pagina_;
    std::optional<GravacaoTorneio> &gravacao_;
};

// The match file first, when one was asked for: the worker takes the end
// of the match for the word that the file is there.
void termina(FimFilho fim, std::optional<GravacaoTorneio> &gravacao, PaginaPartida &pagina) {
    if (gravacao) {
        try {
            gravacao->Escreve();
        } catch (const ErroGravacao &erro) {
            escreve_mensagem(pagina, erro.what());
            fim = FimFilho::Nao_Gravou;
        }
    }
    pagina.Fim.store(static_cast<uint8_t>(fim), std::memory_order_release);
}

void recusada(const RelatorioPasso &relatorio, std::optional<GravacaoTorneio> &gravacao,
              PaginaPartida &pagina) {
    pagina.Equipe_Recusada.store(relatorio.Equipe_Recusada == CorEquipe::Azul
                                     ? static_cast<uint8_t>(CorEquipe::Azul)
                                     : static_cast<uint8_t>(CorEquipe::Amarelo),
                                 std::memory_order_relaxed);
    escreve_mensagem(pagina, relatorio.Mensagem);
    termina(FimFilho::Recusada, gravacao, pagina);
}

std::string texto(const char (&campo)[kMaiorCaminho]) {
    return std::string(campo, strnlen(campo, kMaiorCaminho));
}

void limita_cpu(double limite_partida_s) {
    rlimit cpu{};
    if (::getrlimit(RLIMIT_CPU, &cpu) == 0) {
        const auto teto = static_cast<rlim_t>(std::ceil(limite_partida_s + kFolgaCpuS));
        cpu.rlim_cur = std::min(cpu.rlim_cur, teto);
        cpu.rlim_max = std::min(cpu.rlim_max, teto);
        ::setrlimit(RLIMIT_CPU, &cpu);
    }
}

} // namespace

[[noreturn]] void Vive_Reserva(int canal, PaginaPartida &pagina, pid_t pai,
                               const FiltroConfinamento &filtro) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The worker may have died between the fork and the line above.
    if (::getppid() != pai) {
        ::_exit(1);
    }
    ::setpgid(0, 0);
    std::signal(SIGPIPE, SIG_DFL);
    sigset_t todos;
    sigfillset(&todos);
    ::sigprocmask(SIG_UNBLOCK, &todos, nullptr);

    const int nada = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nada >= 0) {
        ::dup2(nada, STDIN_FILENO);
        ::close(nada);
    } else {
        ::close(STDIN_FILENO);
    }
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    // Nothing of the worker's but standard error and its own channel.
    if (canal != kCanalFilho) {
        ::dup2(canal, kCanalFilho);
    }
    ::close_range(kCanalFilho + 1, ~0U, 0);
    // Before any library is loaded: no process a strategy could start (to
    // signal later matches, to keep a page) can outlive this one.
    const std::string confinamento = filtro.Instala();

    char palavra = 0;
    ssize_t lido = 0;
    do {
        lido = ::read(kCanalFilho, &palavra, 1);
    } while (lido < 0 && errno == EINTR);
    if (lido != 1) {
        ::_exit(0);
    }
    if (!confinamento.empty()) {
        escreve_mensagem(pagina, "cannot confine the match's process: " + confinamento);
        pagina.Fim.store(static_cast<uint8_t>(FimFilho::Nao_Carregou), std::memory_order_release);
        std::fflush(nullptr);
        ::_exit(::write(kCanalFilho, &palavra, 1) == 1 ? 0 : 1);
    }
    const PartidaPedida &pedida = pagina.Pedida;
    limita_cpu(pedida.Limite_Partida_S);
    Pedido pedido;
    pedido.Azul = texto(pedida.Azul);
    pedido.Amarela = texto(pedida.Amarela);
    if (pedida.Abertura != kSemAbertura) {
        pedido.Abertura = static_cast<Comando>(pedida.Abertura);
    }
    if (pedida.Gravacao[0] != '\0') {
        pedido.Gravacao = PedidoGravacao{texto(pedida.Gravacao), texto(pedida.Gravacao_Azul),
                                         texto(pedida.Gravacao_Amarela)};
    }
    pedido.Passos = pedida.Passos;
    Joga_Partida(pedido, pedida.Regras, pagina);
    // What the strategies printed goes to the worker's standard error
    // before the worker hears the match is over; nothing else runs at
    // exit: no library's destructors.
    std::fflush(nullptr);
    if (::write(kCanalFilho, &palavra, 1) != 1) {
        // The worker is gone: nobody to tell.
        ::_exit(1);
    }
    ::_exit(0);
}

void Joga_Partida(const Pedido &pedido, const RegrasArbitro &regras, PaginaPartida &pagina) {
    const BibliotecaEstrategia *azul = nullptr;
    const BibliotecaEstrategia *amarela = nullptr;
    try {
        azul = &carrega(pedido.Azul, CorEquipe::Azul, pagina);
        amarela = &carrega(pedido.Amarela, CorEquipe::Amarelo, pagina);
    } catch (const ErroEstrategia &erro) {
        escreve_mensagem(pagina, erro.what());
        pagina.Fim.store(static_cast<uint8_t>(FimFilho::Nao_Carregou), std::memory_order_release);
        return;
    }

    std::optional<GravacaoTorneio> gravacao;
    if (pedido.Gravacao) {
        try {
            gravacao.emplace(*pedido.Gravacao, azul->Caminho(), amarela->Caminho(), regras,
                             pedido.Abertura);
        } catch (const ErroGravacao &erro) {
            escreve_mensagem(pagina, erro.what());
            pagina.Fim.store(static_cast<uint8_t>(FimFilho::Nao_Gravou), std::memory_order_release);
            return;
        }
    }

    Vigiada vigiada_azul{azul->Como_Estrategia(), &pagina, CorEquipe::Azul};
    Vigiada vigiada_amarela{amarela->Como_Estrategia(), &pagina, CorEquipe::Amarelo};
    DescricaoPartida descricao;
    descricao.Passos = pedido.Passos;
    if (pedido.Abertura) {
        descricao.Pressoes = {{1, *pedido.Abertura}};
    }
    descricao.Regras = regras;
    SessaoPartida sessao(
        Estrategias{vigiada_azul.Como_Estrategia(), vigiada_amarela.Como_Estrategia()},
        std::move(descricao));
    AcompanhamentoFilho acompanhamento(pagina, gravacao);
    const FimPartida fim = sessao.Joga(acompanhamento);
    if (fim.Tipo == FimPartida::Como::Recusada) {
        recusada(fim.Relatorio, gravacao, pagina);
        return;
    }
    termina(FimFilho::Jogada, gravacao, pagina);
}

} // namespace zandova::torneio
