/*
 * Writes a tournament match's file through RegistrosPartida: the constructor builds the header and
 * description and starts the file, Passo adds each step, and Escreve finishes it. The header comes
 * from the libraries played, with the name and path of each replaced by the one the request gives
 * when it gives one.
 */
#include "tournament/tournament_recording.h"

#include "recording/unattended_recording.h"

#include <string>

namespace zandova::torneio {

namespace {

// The library played, under the name the tournament gave it.
BibliotecaGravada nomeada(BibliotecaGravada jogada, const std::string &nome) {
    // An empty name keeps the library played; otherwise the path is normalised as written, for
    // example /t/./x/../a.so becomes /t/a.so, and its last part becomes the name.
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
                                 const std::optional<Comando> &abertura) {
    // A tournament's match always has the referee, and its opening is the
    // one press scheduled.
    DescricaoPartida descricao;
    descricao.Regras = regras;
    if (abertura) {
        descricao.Pressoes = {{1, *abertura}};
    }
    registros_.Grava(cabecalho(pedido, azul, amarela), descricao, pedido.Arquivo);
}

void GravacaoTorneio::Escreve() {
    // Conclui reports a failure as a message, which becomes ErroGravacao here.
    if (const std::optional<std::string> erro = registros_.Conclui()) {
        throw ErroGravacao(*erro);
    }
}

} // namespace zandova::torneio
