// Replay, verification, taking a match up, and the analysis, in the main
// window: the *Análise* menu and the toolbar's "Análise" button. A match
// file opened here is shown on the field with the live match's own
// drawing, a timeline and its controls under the field; the live match
// stands still meanwhile (its commands are off, its timer stopped) and is
// shown again as it was when the replay closes.
#pragma once

#include "analysis/match_analysis.h"
#include "recording/match_file.h"
#include "view/match_view.h"
#include "window/analysis_window.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class QAction;

namespace zandova::janela {

class JanelaPrincipal;

class PainelReproducao;

class ControleReproducao : public QObject {
    Q_OBJECT
  public:
    explicit ControleReproducao(JanelaPrincipal &janela);
    ~ControleReproducao() override;

    bool Ativa() const { return gravacao_ != nullptr; }
    // Opens a match file on the field at its first step; false (after a
    // message box that says why) when it cannot be read.
    bool Abre(const QString &arquivo);
    // Back to the live match, as it was.
    void Fecha();

    long Passo() const { return passo_; }
    void Vai_Para(long passo);
    bool Tocando() const { return tique_.isActive(); }
    // The clock playback follows, read from any fixed origin: a steady
    // clock for the operator. A test gives one that it moves by hand, so
    // that the steps played follow that time and not the machine's pace.
    using Relogio = std::function<std::chrono::nanoseconds()>;
    void Usa_Relogio(Relogio relogio) { relogio_ = std::move(relogio); }
    // Runs up to tiques ticks of the playback timer, each as its timeout
    // runs it, for as long as play goes on; returns how many ran.
    int Avanca_Tiques(int tiques);
    double Velocidade() const;
    LeitorGravacao *Gravacao() { return gravacao_.get(); }
    PainelReproducao *Painel() { return painel_; }
    const QString &Arquivo() const { return arquivo_; }

    // The window repaints the field (a resize) while the replay is shown.
    void Desenha_Campo();
    // The pixel sizes the replay is drawn with: the window's, less the
    // controls under the field.
    GeometriaCliente Geometria() const;

    // "Salvar partida": the file shown, or else the live match's recording.
    // The error's text, or empty.
    QString Salva_Partida(const QString &arquivo);
    // "Verificar": plays the file shown again and says whether every step
    // matches; the text shown.
    QString Verifica();
    // "Continuar daqui": the step shown becomes the live match, rebuilt
    // from the start with the recorded libraries, held until "Recomeçar".
    bool Continua_Daqui();
    // The analysis of the file shown, or of the live match.
    JanelaAnalise *Mostra_Analise();
    JanelaAnalise *Analise() { return analise_; }

  private:
    void Cria_Acoes();
    void Entra();
    void Mostra_Passo();
    void Tocar_Pausar();
    void Pausa();
    void Muda_Velocidade(int indice);
    void Avanca_No_Tempo();
    void Vai_Ao_Evento(int sentido);
    void Passo_Frente();
    void Passo_Atras();
    void Proximo_Evento();
    void Evento_Anterior();
    void Mais_Rapido();
    void Mais_Lento();
    void Vai_Ao_Inicio();
    void Vai_Ao_Fim();
    // The menu's commands, which ask for a file or show their result.
    void Abrir_Dialogo();
    void Salvar_Dialogo();
    void Verificar_Dialogo();
    void Continuar_Dialogo();
    void Atualiza_Acoes();
    void Erro(const QString &titulo, const QString &texto);

    JanelaPrincipal &janela_;
    std::unique_ptr<LeitorGravacao> gravacao_;
    QString arquivo_;
    long passo_ = 0;
    std::unique_ptr<VistaPartida> desenho_;
    bool campo_pintado_ = false;
    std::vector<Marco> marcos_;
    PainelReproducao *painel_ = nullptr;
    int altura_painel_ = 0;
    // Playing: the step and the time it started from, at the speed chosen.
    QTimer tique_;
    Relogio relogio_;
    std::chrono::nanoseconds inicio_{};
    long passo_de_partida_ = 0;
    int velocidade_ = 0;
    QPointer<JanelaAnalise> analise_;

    // The panels' texts of the step shown, as the match forms them.
    class Paineis;
    std::unique_ptr<Paineis> paineis_;

  public:
    QAction *Acao_Abrir = nullptr;
    QAction *Acao_Salvar = nullptr;
    QAction *Acao_Verificar = nullptr;
    QAction *Acao_Continuar = nullptr;
    QAction *Acao_Fechar = nullptr;
    QAction *Acao_Tocar = nullptr;
    QAction *Acao_Passo_Frente = nullptr;
    QAction *Acao_Passo_Atras = nullptr;
    QAction *Acao_Proximo_Evento = nullptr;
    QAction *Acao_Evento_Anterior = nullptr;
    QAction *Acao_Mais_Rapido = nullptr;
    QAction *Acao_Mais_Lento = nullptr;
    QAction *Acao_Inicio = nullptr;
    QAction *Acao_Fim = nullptr;
};

} // namespace zandova::janela
