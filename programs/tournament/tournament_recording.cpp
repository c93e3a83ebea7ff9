#include "tournament/tournament_recording.h"

#include "recording/unattended_recording.h"

#include <string>

namespace zandova::torneio {

namespace {

// The library played, under the name the tournament gave it.
BibliotecaGravada nomeada(BibliotecaGravada jogada, const std::string &nome) {
    if (!nome.empty()) {
        const std::filesystem::path caminho = std::filesystem::path(nome).lexically_normal();
        jogada.Nome = caminho.filename().string();
        jogada.Caminho = caminho.string();
    }
    return jogada;
}

CabecalhoGravacao cabecalho(const PedidoGravacao &pedido, const std::filesystem::path &azul,
                            const std::filesystem::path &amarela) {
    CabecalhoGravacao c = Cabecalho_Automatico(azul, amarela);
    c.Azul = nomeada(c.Azul, pedido.Azul);
    c.Amarela = nomeada(c.Amarela, pedido.Amarela);
    return c;
}

} // namespace

GravacaoTorneio::GravacaoTorneio(const PedidoGravacao &pedido, const std::filesystem::path &azul,
                                 const std::filesystem::path &amarela, const RegrasArbitro &regras,
                                 const std::optional<Comando> &abertura)
    : arquivo_(pedido.Arquivo), escritor_(cabecalho(pedido, azul, amarela)) {
    // A tournament's match always has the referee.
    escritor_.Define_Regras_Arbitro(Escreve_Regras(regras));
    if (abertura) {
        escritor_.Evento(Evento_Agendado({1, *abertura}));
    }
}

void GravacaoTorneio::Passo(long k, const PartidaAutomatica &partida,
                            const RelatorioPasso &relatorio) {
    const std::optional<ChamadaArbitro> &chamada = partida.Chamada_Do_Passo();
    if (k > 0 && chamada) {
        escritor_.Evento(Evento_Do_Arbitro(*chamada));
    }
    escritor_.Linha(Linha_Do_Passo(partida.Estado(), relatorio));
}

} // namespace zandova::torneio
