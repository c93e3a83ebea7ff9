// A window for matches played without a screen (the headless runner, the
// tests, the fuzzer): it records what the match would have shown and
// answers confirmations as it was told.
#pragma once

#include "match/window_interface.h"

#include <array>
#include <string>
#include <vector>

namespace zandova {

class JanelaSemTela : public JanelaPartida {
  public:
    void Mostra_Aviso(const std::string &texto) override { Avisos.push_back(texto); }
    void Mostra_Erro(const std::string &texto) override { Erros.push_back(texto); }
    bool Confirma_Encerrar_Partida() override { return Resposta_Encerrar; }
    bool Confirma_Fechar_Simulador() override { return Resposta_Fechar; }
    void Mostra_Sobre() override { ++Sobre_Mostrado; }
    void Cronometro_Alterado(bool ligado) override { Cronometro = ligado; }
    void Mostra_Painel(int painel, const std::string &texto) override {
        if (painel >= 0 && painel < 3) {
            Paineis[static_cast<std::size_t>(painel)] = texto;
        }
    }
    void Define_Larguras_Paineis(int, int, int) override {}
    void Pede_Fechamento() override { ++Pedidos_Fechamento; }
    bool Janela_Ativa() const override { return Ativa; }
    SuperficieDesenho *Superficie() override { return nullptr; }
    GeometriaCliente Geometria() const override { return {}; }

    std::vector<std::string> Avisos;
    std::vector<std::string> Erros;
    std::array<std::string, 3> Paineis;
    bool Resposta_Encerrar = false;
    bool Resposta_Fechar = false;
    bool Cronometro = false;
    bool Ativa = true;
    int Sobre_Mostrado = 0;
    int Pedidos_Fechamento = 0;
};

} // namespace zandova
