/*
 * Loads the two strategy libraries through Carrega_Estrategias and gives the match one Estrategia
 * per team: the isolated host's as it is, or, in this process, each wrapped by a GuardaFalhas that
 * this object creates and owns. The guard exists only in the in-process case, so Define_Passo and
 * Ao_Falhar do nothing for isolated strategies. After a reported failure, Linha_Falha and
 * Saida_Falha read the loaded strategy's Falha to build the line and choose the configured exit
 * status. Aviso_Escrita gives each team's write-outside warning at most once.
 */
#include "session/program_strategies.h"

#include "zandova/rules.h"

namespace zandova {

namespace fs = std::filesystem;

EstrategiasPrograma::EstrategiasPrograma(const fs::path &azul, const fs::path &amarela,
                                         Configuracao configuracao)
    : configuracao_(std::move(configuracao)), caminhos_{fs::absolute(azul).lexically_normal(),
                                                        fs::absolute(amarela).lexically_normal()} {
    CargaEstrategia carga;
    carga.Execucao = configuracao_.Isolar ? CargaEstrategia::Onde::Isolada
                                          : CargaEstrategia::Onde::Neste_Processo;
    carga.Isolamento.Limite_Chamada = configuracao_.Limite_Chamada;
    // Throws before any guard is made if either library cannot be used; both libraries are tried
    // before the error is raised.
    carregadas_ =
        Carrega_Estrategias(caminhos_[CorEquipe::Azul], caminhos_[CorEquipe::Amarelo], carga);
    if (configuracao_.Isolar) {
        funcoes_ = {carregadas_[CorEquipe::Azul]->Como_Estrategia(),
                    carregadas_[CorEquipe::Amarelo]->Como_Estrategia()};
        // Isolated strategies get no guard: guarda_ stays null, which is what Define_Passo and
        // Ao_Falhar test.
        return;
    }
    GuardaFalhas::Configuracao guarda;
    guarda.Programa = configuracao_.Programa;
    guarda.Limite_Chamada = configuracao_.Limite_Chamada;
    guarda.Saida_Sinal = configuracao_.Saidas.Sinal;
    guarda.Saida_Exit = configuracao_.Saidas.Exit;
    guarda.Saida_Sem_Resposta = configuracao_.Saidas.Sem_Resposta;
    // The guard refuses a second installation in the same process, so this throws if another guard
    // is alive.
    guarda_ = std::make_unique<GuardaFalhas>(guarda);
    funcoes_ = {guarda_->Protege(carregadas_[CorEquipe::Azul]->Como_Estrategia(), CorEquipe::Azul,
                                 caminhos_[CorEquipe::Azul].string()),
                guarda_->Protege(carregadas_[CorEquipe::Amarelo]->Como_Estrategia(),
                                 CorEquipe::Amarelo, caminhos_[CorEquipe::Amarelo].string())};
}

EstrategiasPrograma::~EstrategiasPrograma() = default;

void EstrategiasPrograma::Define_Passo(long passo) {
    if (guarda_) {
        guarda_->Define_Passo(passo);
    }
}

void EstrategiasPrograma::Ao_Falhar(GuardaFalhas::Descarga descarga, void *contexto) {
    if (guarda_) {
        guarda_->Ao_Falhar(descarga, contexto);
    }
}

std::string EstrategiasPrograma::Linha_Falha(CorEquipe lado, long passo) const {
    const std::optional<FalhaEstrategia> &falha = carregadas_[lado]->Falha();
    // No recorded failure, as is always the case in process: a generic line naming the team, the
    // library and the step.
    if (!falha) {
        return configuracao_.Programa + ": " + Cor_Em_Ingles(lado) + " strategy " +
               caminhos_[lado].string() + " failed at step " + std::to_string(passo);
    }
    return configuracao_.Programa + ": " +
           Texto_Falha(lado, caminhos_[lado].string(), passo, *falha);
}

int EstrategiasPrograma::Saida_Falha(CorEquipe lado) const {
    const std::optional<FalhaEstrategia> &falha = carregadas_[lado]->Falha();
    if (!falha) {
        // Without a recorded reason the signal status is used; the return after the switch gives
        // the same status for a Tipo outside the listed cases.
        return configuracao_.Saidas.Sinal;
    }
    switch (falha->Tipo) {
    case FalhaEstrategia::Motivo::Sinal:
        return configuracao_.Saidas.Sinal;
    case FalhaEstrategia::Motivo::Saida:
        return configuracao_.Saidas.Exit;
    case FalhaEstrategia::Motivo::Sem_Resposta:
        return configuracao_.Saidas.Sem_Resposta;
    }
    return configuracao_.Saidas.Sinal;
}

std::optional<std::string> EstrategiasPrograma::Aviso_Escrita(const RelatorioPasso &relatorio,
                                                              CorEquipe lado, long passo) {
    const char *lugar = relatorio.Escrita_Fora[lado];
    // avisou_ is set on the first report and never cleared here, so later writes by the same team
    // return nothing, and the other team keeps its own flag.
    if (lugar == nullptr || avisou_[lado]) {
        return std::nullopt;
    }
    avisou_[lado] = true;
    return configuracao_.Programa + ": warning: " + Cor_Em_Ingles(lado) + " strategy " +
           caminhos_[lado].string() + " wrote outside its command record at step " +
           std::to_string(passo) + ": " + lugar +
           " (the write changed only its own copy; reported once per match)";
}

} // namespace zandova
