// The window's side of the strategies: reloading rebuilt libraries before
// a load, and what the match reports of a strategy during a step (a write
// outside its command record, a failure).
#include "recording/library_identity.h"
#include "window/main_window.h"
#include "window/strategy_messages.h"
#include "window/strategy_source.h"

#include <QLabel>
#include <QMessageBox>
#include <QTimer>

namespace zandova::janela {

long JanelaPrincipal::Passo_Atual() const {
    const EstadoPartida &estado = Partida().Estado;
    return estado.Partida_Iniciada ? estado.Tempo_Decorrido / regras::kPassoMs + 1 : 0;
}

bool JanelaPrincipal::Prepara_Carga() {
    if (fonte_ == nullptr || Partida().Estado.Partida_Iniciada) {
        return true; // a started match refuses the load with its warning
    }
    escrita_avisada_ = {};
    try {
        const std::vector<std::filesystem::path> recarregadas = fonte_->Recarrega();
        QStringList nomes;
        for (const std::filesystem::path &caminho : recarregadas) {
            nomes << QString::fromStdString(caminho.filename().string());
        }
        if (!nomes.isEmpty()) {
            // The recording names the libraries as they are now.
            Define_Bibliotecas(fonte_->Isolada(CorEquipe::Azul).Caminho(),
                               fonte_->Isolada(CorEquipe::Amarelo).Caminho());
            barra_informacoes_->Painel(0)->setText(
                QString::fromUtf8(nomes.size() == 1 ? "Estratégia recarregada: %1"
                                                    : "Estratégias recarregadas: %1")
                    .arg(nomes.join(", ")));
        }
        return true;
    } catch (const ErroEstrategia &erro) {
        QMessageBox caixa(QMessageBox::Critical, "Error",
                          QString::fromUtf8("Não foi possível carregar as estratégias."),
                          QMessageBox::Ok, this);
        caixa.setInformativeText(QString::fromStdString(erro.what()));
        caixa.exec();
        return false;
    }
}

// Once per match per team, and without stopping the match: a box of its own
// that the operator closes when he likes.
void JanelaPrincipal::Escrita_Fora_Do_Registro(CorEquipe lado, const char *lugar) {
    if (escrita_avisada_[lado]) {
        return;
    }
    escrita_avisada_[lado] = true;
    const std::filesystem::path biblioteca =
        fonte_ != nullptr ? fonte_->Isolada(lado).Caminho() : std::filesystem::path();
    auto *aviso = new QMessageBox(QMessageBox::Warning, "Warning",
                                  Texto_Escrita_Fora(lado, biblioteca, Passo_Atual(), lugar),
                                  QMessageBox::Ok, this);
    aviso->setObjectName("Aviso_Escrita_Fora");
    aviso->setAttribute(Qt::WA_DeleteOnClose);
    aviso->setModal(false);
    aviso->show();
}

// Inside the step: the timer stops at once, and the match is ended once the
// step is over (the step is not re-entrant).
void JanelaPrincipal::Falha_Estrategia(const RelatorioPasso &relatorio) {
    if (falha_pendente_) {
        return;
    }
    falha_pendente_ = FalhaPendente{relatorio.Equipe_Com_Falha, Passo_Atual()};
    cronometro_pedido_ = false;
    Atualiza_Cronometro();
    QTimer::singleShot(0, this, &JanelaPrincipal::Encerra_Por_Falha);
}

ExecucaoReproduzida JanelaPrincipal::Execucao_Reproduzida() const {
    ExecucaoReproduzida execucao;
    execucao.Isolada = true;
    if (fonte_ != nullptr) {
        execucao.Limite_Chamada = fonte_->Isolada(CorEquipe::Azul).Limite_Chamada();
    }
    return execucao;
}

void JanelaPrincipal::Encerra_Por_Falha() {
    if (!falha_pendente_) {
        return;
    }
    const FalhaPendente falha = *falha_pendente_;
    if (Partida().Estado.Estrategias_Carregadas) {
        Partida().Pressiona(Comando::Encerrar, true);
    }
    QString texto;
    const BibliotecaReproduzida *retomada =
        bibliotecas_retomadas_ ? &bibliotecas_retomadas_->Da_Equipe(falha.Lado) : nullptr;
    if (retomada != nullptr && retomada->Falha()) {
        // A match taken up from a recording plays the recording's libraries.
        texto = Texto_Falha_Estrategia(falha.Lado, retomada->Caminho(), falha.Passo,
                                       *retomada->Falha());
    } else if (fonte_ != nullptr && fonte_->Isolada(falha.Lado).Falha()) {
        const EstrategiaIsolada &isolada = fonte_->Isolada(falha.Lado);
        texto =
            Texto_Falha_Estrategia(falha.Lado, isolada.Caminho(), falha.Passo, *isolada.Falha());
    } else {
        texto = QString::fromUtf8("A estratégia %1 falhou no passo %2.\nA partida foi encerrada.")
                    .arg(Nome_Equipe(falha.Lado))
                    .arg(falha.Passo);
    }
    falha_pendente_.reset();
    QMessageBox caixa(QMessageBox::Critical, "Error", texto, QMessageBox::Ok, this);
    caixa.setObjectName("Caixa_Falha_Estrategia");
    caixa.exec();
}

} // namespace zandova::janela
