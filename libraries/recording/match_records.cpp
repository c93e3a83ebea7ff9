/*
 * Feeds the session's per-step callback into up to three optional records: a CSV trace, a
 * JSON-lines file of referee calls and a match file built in memory by EscritorGravacao. Rastreia,
 * Abre_Eventos and Grava switch records on before play. Depois_Do_Passo then appends each step to
 * whichever are on, and Conclui at the end flushes the trace and writes the match file. A failed
 * write to the events file is kept in erro_ and reported through the callback's false return, not
 * thrown.
 */
#include "recording/match_records.h"

#include "recording/match_recording.h"
#include "recording/unattended_recording.h"
#include "zandova/referee/referee_call.h"

#include <utility>

namespace zandova {

// Only the events file is owned here; the trace's FILE belongs to the caller of Rastreia and is
// left open.
RegistrosPartida::~RegistrosPartida() {
    if (eventos_ != nullptr) {
        std::fclose(eventos_);
    }
}

RastroCsv &RegistrosPartida::Rastreia(std::FILE *arquivo, std::string nome,
                                      RastroCsv::Colunas colunas) {
    nome_rastro_ = std::move(nome);
    // emplace replaces any earlier trace, so a second call starts a new one.
    rastro_.emplace(arquivo, colunas);
    rastro_->Escreve_Cabecalho();
    return *rastro_;
}

bool RegistrosPartida::Abre_Eventos(const std::string &caminho) {
    caminho_eventos_ = caminho;
    eventos_ = std::fopen(caminho.c_str(), "wb");
    return eventos_ != nullptr;
}

void RegistrosPartida::Grava(CabecalhoGravacao cabecalho, const DescricaoPartida &descricao,
                             std::filesystem::path arquivo) {
    gravacao_.emplace(std::move(cabecalho));
    arquivo_gravacao_ = std::move(arquivo);
    if (descricao.Regras) {
        gravacao_->Define_Regras_Arbitro(Escreve_Regras(*descricao.Regras));
    }
    for (const Pressao &pressao : descricao.Pressoes) {
        gravacao_->Evento(Evento_Agendado(pressao));
    }
}

bool RegistrosPartida::Depois_Do_Passo(long k, const PartidaAutomatica &partida,
                                       const RelatorioPasso &relatorio) {
    // The step is incomplete, so none of it is recorded; this is no record failure, hence true.
    if (relatorio.Falha_Estrategia) {
        return true;
    }
    const std::optional<ChamadaArbitro> &chamada = partida.Chamada_Do_Passo();
    // A call made at step 0, the load, is not recorded.
    if (k > 0 && chamada) {
        if (eventos_ != nullptr) {
            // Each call is handed to the file as soon as it is made.
            const std::string linha = Linha_Json(*chamada) + '\n';
            if (std::fwrite(linha.data(), 1, linha.size(), eventos_) != linha.size() ||
                std::fflush(eventos_) != 0) {
                erro_ = caminho_eventos_ + ": cannot write the events";
                // Returning here means this step's row reaches neither the trace nor the match
                // file.
                return false;
            }
        }
        if (gravacao_) {
            gravacao_->Evento(Evento_Do_Arbitro(*chamada));
        }
    }
    if (rastro_) {
        rastro_->Escreve_Linha(k, partida.Estado());
    }
    if (gravacao_) {
        gravacao_->Desenhos(partida.Campo().Estrategias_Da_Partida());
        gravacao_->Linha(Linha_Do_Passo(partida.Estado(), relatorio));
    }
    return true;
}

std::optional<std::string> RegistrosPartida::Conclui() {
    // The trace is checked first; when it fails, the match file is not written and only the
    // trace's message is returned.
    if (rastro_ && !rastro_->Descarrega()) {
        return nome_rastro_ + ": cannot write the trace";
    }
    if (gravacao_) {
        try {
            gravacao_->Escreve(arquivo_gravacao_);
        } catch (const ErroGravacao &erro) {
            return erro.what();
        }
    }
    return std::nullopt;
}

} // namespace zandova
