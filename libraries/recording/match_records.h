// What a session keeps of its match, each record optional: the CSV trace,
// the referee's calls as JSON lines, the match file. Every step's row goes
// to the trace and the match file alike, and the referee's call pressed
// before it to the events and the match file.
#pragma once

#include "recording/match_file.h"
#include "session/match_session.h"
#include "zandova/csv_trace.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace zandova {

class RegistrosPartida final : public AcompanhamentoPartida {
  public:
    RegistrosPartida() = default;
    ~RegistrosPartida() override;
    RegistrosPartida(const RegistrosPartida &) = delete;
    RegistrosPartida &operator=(const RegistrosPartida &) = delete;

    // The trace, into a file the caller keeps open (named in messages as
    // nome); its header is written now.
    RastroCsv &Rastreia(std::FILE *arquivo, std::string nome,
                        RastroCsv::Colunas colunas = RastroCsv::Colunas::Padrao);
    RastroCsv *Rastro() { return rastro_ ? &*rastro_ : nullptr; }
    // The events file, created now; false (errno says why) when it cannot be.
    bool Abre_Eventos(const std::string &caminho);
    // The match file, written by Conclui: the header, the referee's ruleset
    // when it is on, the presses scheduled.
    void Grava(CabecalhoGravacao cabecalho, const DescricaoPartida &descricao,
               std::filesystem::path arquivo);

    // A failed strategy's incomplete step is left out; false when the
    // events file refused the call.
    bool Depois_Do_Passo(long k, const PartidaAutomatica &partida,
                         const RelatorioPasso &relatorio) override;
    // The message of the record that could not be written, if one could
    // not ("FILE: cannot write the events").
    const std::optional<std::string> &Erro() const { return erro_; }

    // The trace handed over whole, the match file written; the message of
    // the first that failed, if one did.
    std::optional<std::string> Conclui();

  private:
    std::optional<RastroCsv> rastro_;
    std::string nome_rastro_;
    std::FILE *eventos_ = nullptr;
    std::string caminho_eventos_;
    std::optional<EscritorGravacao> gravacao_;
    std::filesystem::path arquivo_gravacao_;
    std::optional<std::string> erro_;
};

} // namespace zandova
