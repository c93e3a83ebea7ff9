// Shared fixtures of the core tests: in-process strategies and a match
// that records what it shows.
#pragma once

#include "zandova/match.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace zandova::teste {

// A strategy that writes nothing: the commands stay as the test set them.
void Estrategia_Parada(TEstadoEquipe *, const TEstadoEquipe *, const TEstadoEquipe *,
                       const TEstadoObjeto *, uint8_t);

// Both teams standing still.
inline Estrategias Estrategias_Paradas() {
    return Estrategias_De_Funcoes(Estrategia_Parada, Estrategia_Parada);
}

// Where the build put the programs and the sample libraries.
std::filesystem::path Diretorio_Binarios();

// What a program run by a test did.
struct ResultadoProcesso {
    int Codigo_Saida = -1;
    std::string Saida;
    std::string Erro;
};

// Runs a program of the build (argumentos[0] is its path) without a shell,
// capturing its standard output and error.
ResultadoProcesso Executa(const std::vector<std::string> &argumentos);

// An observer that writes down what the match would have shown.
class ObservadorGravador : public ObservadorPartida {
  public:
    void Mostra_Aviso(const std::string &texto) override { Avisos.push_back(texto); }
    void Mostra_Erro(const RelatorioPasso &relatorio) override {
        Erros.push_back(relatorio.Mensagem);
    }
    void Escrita_Fora_Do_Registro(CorEquipe lado, const char *lugar) override {
        Escritas_Fora.emplace_back(lado, lugar);
    }
    void Falha_Estrategia(const RelatorioPasso &relatorio) override {
        Falhas.push_back(relatorio.Equipe_Com_Falha);
    }
    void Cronometro_Alterado(bool ligado) override { Cronometro = ligado; }
    void Mostra_Placar(const std::string &texto) override { Paineis[1] = texto; }
    void Mostra_Tempo(const std::string &texto) override { Paineis[2] = texto; }
    void Objetos_Movidos() override { ++Desenhos; }
    void Partida_Encerrada() override { ++Encerramentos; }
    void Pede_Fechamento() override { ++Pedidos_Fechamento; }
    bool Janela_Ativa() const override { return Ativa; }

    std::vector<std::string> Avisos;
    std::vector<std::string> Erros;
    std::vector<std::pair<CorEquipe, std::string>> Escritas_Fora;
    std::vector<CorEquipe> Falhas;
    std::array<std::string, 3> Paineis;
    bool Cronometro = false;
    bool Ativa = true;
    int Desenhos = 0;
    int Encerramentos = 0;
    int Pedidos_Fechamento = 0;
};

// A match with in-process strategies and a recording observer.
struct PartidaTeste {
    explicit PartidaTeste(Estrategias estrategias = Estrategias_Paradas())
        : campo(estrategias, &janela) {}
    ObservadorGravador janela;
    TCampo campo;
    EstadoPartida &estado = campo.Estado;
};

} // namespace zandova::teste
