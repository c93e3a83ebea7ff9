#include "tests/recording/recording_fixtures.h"

#include "recording/unattended_recording.h"

#include <fstream>
#include <sstream>

#include <unistd.h>

namespace zandova::teste {

ArquivoTemporario::ArquivoTemporario(const std::string &nome)
    : caminho_(std::filesystem::temp_directory_path() /
               ("zandova-teste-" + std::to_string(::getpid()) + "-" + nome)) {}

ArquivoTemporario::~ArquivoTemporario() {
    std::error_code ignorado;
    std::filesystem::remove(caminho_, ignorado);
}

std::string ArquivoTemporario::Texto() const {
    std::ifstream entrada(caminho_, std::ios::binary);
    std::ostringstream texto;
    texto << entrada.rdbuf();
    return texto.str();
}

PartidaGravada Grava_Partida(Estrategias estrategias, long passos,
                             const std::vector<Pressao> &pressoes) {
    CabecalhoGravacao cabecalho;
    cabecalho.Versao_Motor = arquivo_partida::Versao_Motor();
    EscritorGravacao escritor(cabecalho);
    for (const Pressao &pressao : pressoes) {
        escritor.Evento(Evento_Agendado(pressao));
    }
    PartidaGravada gravada;
    PartidaAutomatica partida(estrategias);
    partida.Agenda(pressoes);
    const auto anota = [&](const RelatorioPasso &relatorio) {
        const LinhaGravada linha = Linha_Do_Passo(partida.Estado(), relatorio);
        escritor.Linha(linha);
        gravada.Linhas.push_back(Numeros_Da_Linha(linha));
    };
    anota(partida.Carrega());
    partida.Inicia();
    for (long k = 1; k <= passos; ++k) {
        anota(partida.Passo(k));
    }
    gravada.Bytes = escritor.Bytes();
    return gravada;
}

std::string Com_Numero_Trocado(const std::string &bytes, long passo, std::size_t coluna,
                               int32_t valor) {
    LeitorGravacao leitor = LeitorGravacao::De_Bytes(bytes, "original");
    EscritorGravacao escritor(leitor.Cabecalho());
    for (const EventoGravado &evento : leitor.Eventos()) {
        escritor.Evento(evento);
    }
    for (long k = leitor.Primeiro_Passo(); k <= leitor.Ultimo_Passo(); ++k) {
        NumerosLinha numeros = leitor.Numeros(k);
        if (k == passo) {
            numeros[coluna] = valor;
        }
        escritor.Linha(numeros);
    }
    return escritor.Bytes();
}

} // namespace zandova::teste
