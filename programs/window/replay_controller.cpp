/*
 * Runs the replay of a recorded match inside the main window. Abre reads the file and its marks,
 * Entra puts the play controls under the field, and Mostra_Passo draws the recorded state of the
 * current step over the field and into the score and clock panels. Play is driven by a timer whose
 * ticks work out the step from the elapsed time and the speed, so missed ticks do not slow it
 * down. Stepping, seeking and event jumps all end in Vai_Para, which clamps the step. The same
 * controller also saves, verifies and analyses matches, and while a replay is open the live
 * match's actions are off.
 */
#include "window/replay_controller.h"

#include "recording/library_identity.h"
#include "recording/match_replay.h"
#include "recording/operator_recorder.h"
#include "window/analysis_window.h"
#include "window/field_view.h"
#include "window/main_window.h"
#include "window/recordings_folder.h"
#include "window/replay_panel.h"
#include "window/strategy_messages.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zandova::janela {

namespace {

// The replay's clock looks at the time this often; the step shown follows
// the time passed, whatever the ticks that were missed.
constexpr int kIntervaloTique = 10; // ms

// A strategy that does nothing. It fills both sides of the Paineis match, so that match never
// needs a library.
void Nenhuma_Jogada(TEstadoEquipe *, const TEstadoEquipe *, const TEstadoEquipe *,
                    const TEstadoObjeto *, uint8_t) {}

} // namespace

// A match that never steps, whose only use is to form the score and clock
// texts of the step shown as the live match forms them, into the window's
// panels.
class ControleReproducao::Paineis final : public ObservadorPartida {
  public:
    // The TCampo gets this object as its observer, so the score and clock texts it forms come back
    // through Mostra_Placar and Mostra_Tempo and are passed on to the window.
    explicit Paineis(JanelaPrincipal &janela)
        : janela_(janela), campo_(Estrategias_De_Funcoes(Nenhuma_Jogada, Nenhuma_Jogada), this) {}

    // The recorded state is copied into the field, which is then asked to show its panels,
    // producing the texts the live match would have shown at that step.
    void Mostra(const EstadoPartida &estado) {
        campo_.Estado = estado;
        campo_.Mostra_Paineis();
    }
    void Mostra_Placar(const std::string &texto) override { janela_.Mostra_Placar(texto); }
    void Mostra_Tempo(const std::string &texto) override { janela_.Mostra_Tempo(texto); }

  private:
    JanelaPrincipal &janela_;
    TCampo campo_;
};

// relogio_ reads steady_clock, which is monotonic, so changes of the wall clock do not disturb
// play speed.
ControleReproducao::ControleReproducao(JanelaPrincipal &janela)
    : QObject(&janela), janela_(janela),
      relogio_([] { return std::chrono::steady_clock::now().time_since_epoch(); }),
      paineis_(std::make_unique<Paineis>(janela)) {
    // A precise timer keeps the ticks close to 10 ms. The step shown still comes from the elapsed
    // time, not from counting ticks.
    tique_.setTimerType(Qt::PreciseTimer);
    tique_.setInterval(kIntervaloTique);
    connect(&tique_, &QTimer::timeout, this, &ControleReproducao::Avanca_No_Tempo);
    Cria_Acoes();
    Atualiza_Acoes();
}

ControleReproducao::~ControleReproducao() {
    // The analysis window is deleted here only if analise_ still points at one.
    if (analise_ != nullptr) {
        delete analise_.data();
    }
}

void ControleReproducao::Cria_Acoes() {
    QStyle *estilo = QApplication::style();
    // Each row binds a member action pointer by reference, so the loop below stores the new
    // QAction straight into the member named in its row.
    struct Item {
        QAction *&acao;
        const char *nome;
        const char *texto;
        const char *dica;
        QList<QKeySequence> teclas;
        QStyle::StandardPixmap figura;
        void (ControleReproducao::*faz)();
    };
    const auto abrir = &ControleReproducao::Abrir_Dialogo;
    const Item itens[] = {
        {Acao_Abrir,
         "Acao_Abrir_Partida",
         "&Abrir partida...",
         "Abrir partida|Mostrar uma partida gravada",
         {QKeySequence::Open},
         QStyle::SP_DialogOpenButton,
         abrir},
        {Acao_Salvar,
         "Acao_Salvar_Partida",
         "&Salvar partida...",
         "Salvar partida|Gravar a partida num arquivo",
         {QKeySequence::Save},
         QStyle::SP_DialogSaveButton,
         &ControleReproducao::Salvar_Dialogo},
        {Acao_Verificar,
         "Acao_Verificar",
         "&Verificar",
         "Verificar|Jogar a partida de novo e comparar cada passo",
         {},
         QStyle::SP_DialogApplyButton,
         &ControleReproducao::Verificar_Dialogo},
        {Acao_Continuar,
         "Acao_Continuar_Daqui",
         "&Continuar daqui",
         "Continuar daqui|Retomar a partida a partir do passo mostrado",
         {},
         QStyle::SP_MediaPlay,
         &ControleReproducao::Continuar_Dialogo},
        {Acao_Fechar,
         "Acao_Fechar_Reproducao",
         "&Fechar reprodução",
         "Fechar reprodução|Voltar à partida ao vivo",
         {Qt::Key_Escape},
         QStyle::SP_DialogCloseButton,
         &ControleReproducao::Fecha},
        {Acao_Tocar,
         "Acao_Tocar",
         "Tocar/Pausar",
         "Tocar ou pausar a reprodução",
         {Qt::Key_Space},
         QStyle::SP_MediaPlay,
         &ControleReproducao::Tocar_Pausar},
        {Acao_Passo_Atras,
         "Acao_Passo_Atras",
         "Passo atrás",
         "Um passo atrás",
         {Qt::Key_Left},
         QStyle::SP_MediaSeekBackward,
         &ControleReproducao::Passo_Atras},
        {Acao_Passo_Frente,
         "Acao_Passo_Frente",
         "Passo à frente",
         "Um passo à frente",
         {Qt::Key_Right},
         QStyle::SP_MediaSeekForward,
         &ControleReproducao::Passo_Frente},
        {Acao_Evento_Anterior,
         "Acao_Evento_Anterior",
         "Evento anterior",
         "Gol, bola parada ou chamada anterior",
         {Qt::Key_PageUp, Qt::CTRL | Qt::Key_Left},
         QStyle::SP_MediaSkipBackward,
         &ControleReproducao::Evento_Anterior},
        {Acao_Proximo_Evento,
         "Acao_Proximo_Evento",
         "Próximo evento",
         "Próximo gol, bola parada ou chamada",
         {Qt::Key_PageDown, Qt::CTRL | Qt::Key_Right},
         QStyle::SP_MediaSkipForward,
         &ControleReproducao::Proximo_Evento},
        {Acao_Mais_Rapido,
         "Acao_Mais_Rapido",
         "Mais rápido",
         "Reprodução mais rápida",
         {Qt::Key_Plus, Qt::Key_BracketRight},
         QStyle::SP_ArrowUp,
         &ControleReproducao::Mais_Rapido},
        {Acao_Mais_Lento,
         "Acao_Mais_Lento",
         "Mais lento",
         "Reprodução mais lenta",
         {Qt::Key_Minus, Qt::Key_BracketLeft},
         QStyle::SP_ArrowDown,
         &ControleReproducao::Mais_Lento},
        {Acao_Inicio,
         "Acao_Inicio",
         "Início",
         "Primeiro passo",
         {Qt::Key_Home},
         QStyle::SP_MediaSkipBackward,
         &ControleReproducao::Vai_Ao_Inicio},
        {Acao_Fim,
         "Acao_Fim",
         "Fim",
         "Último passo",
         {Qt::Key_End},
         QStyle::SP_MediaSkipForward,
         &ControleReproducao::Vai_Ao_Fim},
    };
    for (const Item &item : itens) {
        item.acao = new QAction(QString::fromUtf8(item.texto), &janela_);
        item.acao->setObjectName(item.nome);
        const QString dica = QString::fromUtf8(item.dica);
        // A text of the form "short|long" puts the short part in the tooltip and the long part in
        // the status bar, while a text without '|' serves as both. For example, "Abrir
        // partida|Mostrar uma partida gravada" gives the tooltip "Abrir partida".
        item.acao->setToolTip(dica.section('|', 0, 0));
        item.acao->setStatusTip(dica.contains('|') ? dica.section('|', 1) : dica);
        item.acao->setShortcuts(item.teclas);
        item.acao->setIcon(estilo->standardIcon(item.figura));
        item.acao->setIconVisibleInMenu(false);
        // The window holds the actions, so that their keys work wherever the
        // focus is in it.
        janela_.addAction(item.acao);
        connect(item.acao, &QAction::triggered, this, item.faz);
    }
    // The window's Informacoes action opens the analysis, and the window that Mostra_Analise
    // returns is not needed here.
    connect(janela_.Acao_Informacoes, &QAction::triggered, this,
            [this] { (void)Mostra_Analise(); });
    QMenu *menu = janela_.menu_analise_;
    menu->addAction(janela_.Acao_Informacoes);
    menu->addSeparator();
    menu->addAction(Acao_Abrir);
    menu->addAction(Acao_Salvar);
    menu->addSeparator();
    menu->addAction(Acao_Verificar);
    menu->addAction(Acao_Continuar);
    menu->addAction(Acao_Fechar);
}

// These twelve actions work only with a replay open. Abrir and Salvar are not touched here, so
// they stay usable in both modes.
void ControleReproducao::Atualiza_Acoes() {
    for (QAction *acao : {Acao_Verificar, Acao_Continuar, Acao_Fechar, Acao_Tocar, Acao_Passo_Atras,
                          Acao_Passo_Frente, Acao_Evento_Anterior, Acao_Proximo_Evento,
                          Acao_Mais_Rapido, Acao_Mais_Lento, Acao_Inicio, Acao_Fim}) {
        acao->setEnabled(Ativa());
    }
    // While a replay is shown, the live match's commands are off.
    for (QAction *acao : janela_.Acoes_Da_Partida()) {
        acao->setEnabled(!Ativa());
    }
    // The play button shows what pressing it will do: pause while playing, play otherwise.
    Acao_Tocar->setIcon(QApplication::style()->standardIcon(Tocando() ? QStyle::SP_MediaPause
                                                                      : QStyle::SP_MediaPlay));
}

void ControleReproducao::Erro(const QString &titulo, const QString &texto) {
    QMessageBox caixa(QMessageBox::Warning, titulo, texto, QMessageBox::Ok, &janela_);
    caixa.exec();
}

// Everything that can fail is done before any member changes: reading the file, rejecting an empty
// recording, and analysing the marks. A bad file therefore leaves the current replay or live match
// as it was.
bool ControleReproducao::Abre(const QString &arquivo) {
    std::unique_ptr<LeitorGravacao> gravacao;
    try {
        gravacao = std::make_unique<LeitorGravacao>(arquivo.toStdString());
        if (gravacao->Linhas() == 0) {
            throw ErroGravacao(arquivo.toStdString() + ": the match file holds no step");
        }
        marcos_ = Analisa(*gravacao).Marcos;
    } catch (const ErroGravacao &erro) {
        Erro("Abrir partida",
             "Não foi possível abrir a partida.\n" + QString::fromStdString(erro.what()));
        return false;
    }
    // Entra runs only when no replay was active. Opening another file during a replay reuses the
    // panel, and the window grows only once.
    Pausa();
    const bool ja_ativa = Ativa();
    gravacao_ = std::move(gravacao);
    arquivo_ = arquivo;
    passo_ = gravacao_->Primeiro_Passo();
    campo_pintado_ = false;
    // A fresh view over the field's surface, together with campo_pintado_ being false, makes the
    // next Mostra_Passo repaint the bare field before drawing the objects.
    desenho_ = std::make_unique<VistaPartida>(janela_.vista_->Superficie());
    if (!ja_ativa) {
        Entra();
    }
    // The timeline is set up only after Entra, because painel_ exists only from there.
    painel_->Linha_Do_Tempo().Define_Intervalo(gravacao_->Primeiro_Passo(),
                                               gravacao_->Ultimo_Passo());
    painel_->Linha_Do_Tempo().Define_Marcos(marcos_);
    Mostra_Passo();
    janela_.Mostra_Dica("Reprodução de " + QFileInfo(arquivo).fileName());
    return true;
}

// The live match stands still; the controls go under the field, and the
// window grows by their height so that the field keeps its size.
void ControleReproducao::Entra() {
    // Six actions go on the panel. The other actions work through their keys and the menu.
    painel_ = new PainelReproducao({Acao_Evento_Anterior, Acao_Passo_Atras, Acao_Tocar,
                                    Acao_Passo_Frente, Acao_Proximo_Evento, Acao_Fechar},
                                   janela_.centralWidget());
    // The panel's natural height is fixed and remembered, so Fecha can shrink the window by
    // exactly what was added here.
    altura_painel_ = painel_->sizeHint().height();
    painel_->setFixedHeight(altura_painel_);
    // Choosing a step on the timeline pauses play first, so the next tick does not carry the
    // display away from the chosen step.
    connect(&painel_->Linha_Do_Tempo(), &LinhaDoTempo::Passo_Escolhido, this, [this](long p) {
        Pausa();
        Vai_Para(p);
    });
    connect(&painel_->Velocidade(), &QComboBox::currentIndexChanged, this,
            &ControleReproducao::Muda_Velocidade);
    velocidade_ = kVelocidadeNormal;
    Atualiza_Acoes();
    janela_.Atualiza_Cronometro();
    // The panel goes in at position 2 of the window's stack, under the field.
    janela_.pilha_->insertWidget(2, painel_);
    painel_->show();
    janela_.resize(janela_.width(), janela_.height() + altura_painel_);
    janela_.pilha_->activate();
}

void ControleReproducao::Fecha() {
    if (!Ativa()) {
        return;
    }
    Pausa();
    gravacao_.reset();
    desenho_.reset();
    marcos_.clear();
    arquivo_.clear();
    // The view's size is taken while the panel is still there and handed to Volta_A_Partida after
    // the window has shrunk.
    const QSize vista = janela_.vista_->size();
    painel_->hide();
    janela_.pilha_->removeWidget(painel_);
    // deleteLater is used because Fecha can run from Acao_Fechar, an action shown on this very
    // panel.
    painel_->deleteLater();
    painel_ = nullptr;
    janela_.resize(janela_.width(), janela_.height() - altura_painel_);
    janela_.pilha_->activate();
    Atualiza_Acoes();
    janela_.Volta_A_Partida(vista);
}

GeometriaCliente ControleReproducao::Geometria() const {
    GeometriaCliente geometria = janela_.Geometria();
    // The field is drawn without the panel's height: with a client area 600 pixels tall and a
    // 40-pixel panel, the field gets 560.
    geometria.Altura -= painel_ != nullptr ? painel_->height() : 0;
    return geometria;
}

void ControleReproducao::Desenha_Campo() {
    if (!Ativa()) {
        return;
    }
    campo_pintado_ = false;
    Mostra_Passo();
}

void ControleReproducao::Vai_Para(long passo) {
    if (!Ativa()) {
        return;
    }
    // A step out of range is clamped, so Passo_Atras on the first step stays on the first step.
    passo_ = std::clamp(passo, gravacao_->Primeiro_Passo(), gravacao_->Ultimo_Passo());
    Mostra_Passo();
}

// The objects are drawn over the field as the live match draws them after
// a step: what moved is erased where it was drawn.
void ControleReproducao::Mostra_Passo() {
    if (painel_ == nullptr) {
        return; // still opening: the controls are not under the field yet
    }
    EstadoPartida estado;
    desenhos::DesenhosPasso desenhos{};
    // Both reads happen before anything is drawn. A step that cannot be read pauses play and shows
    // the error, and the last picture stays on the field.
    try {
        estado = gravacao_->Linha(passo_).Estado;
        desenhos = gravacao_->Desenhos(passo_);
    } catch (const ErroGravacao &erro) {
        Pausa();
        Erro("Reprodução", QString::fromStdString(erro.what()));
        return;
    }
    const GeometriaCliente geometria = Geometria();
    // The bare field is painted again only after opening a file or after Desenha_Campo. Otherwise
    // only the objects are redrawn over it.
    if (!campo_pintado_) {
        desenho_->Redimensionada();
        desenho_->Desenha_Campo(geometria);
        campo_pintado_ = true;
    }
    desenho_->Desenha_Objetos(estado, geometria);
    janela_.Mostra_Desenhos(desenhos, estado);
    paineis_->Mostra(estado);
    painel_->Mostra_Passo(passo_, gravacao_->Ultimo_Passo(), estado.Tempo_Decorrido);
}

double ControleReproducao::Velocidade() const {
    // velocidade_ is an index into kVelocidades, and Muda_Velocidade only ever stores an index
    // within the table.
    return kVelocidades[static_cast<std::size_t>(velocidade_)];
}

void ControleReproducao::Tocar_Pausar() {
    if (!Ativa()) {
        return;
    }
    if (Tocando()) {
        Pausa();
        return;
    }
    // Played to the end: play starts again from the beginning.
    if (passo_ >= gravacao_->Ultimo_Passo()) {
        Vai_Para(gravacao_->Primeiro_Passo());
    }
    // Play measures elapsed time from this step and this instant.
    passo_de_partida_ = passo_;
    inicio_ = relogio_();
    tique_.start();
    Atualiza_Acoes();
}

void ControleReproducao::Pausa() {
    if (Tocando()) {
        tique_.stop();
        Atualiza_Acoes();
    }
}

// An index outside the table, such as the -1 a combo box emits when it is emptied, is ignored.
void ControleReproducao::Muda_Velocidade(int indice) {
    if (indice < 0 || indice >= static_cast<int>(kVelocidades.size())) {
        return;
    }
    velocidade_ = indice;
    // Play goes on from the step shown at the new speed.
    passo_de_partida_ = passo_;
    // Restarting the clock here keeps the time already played at the old speed from being counted
    // again at the new one.
    inicio_ = relogio_();
}

void ControleReproducao::Avanca_No_Tempo() {
    const auto decorrido =
        std::chrono::duration_cast<std::chrono::milliseconds>(relogio_() - inicio_);
    // At speed 1 one step passes per regras::kPassoMs of real time, at speed 2 two steps, and so
    // on. The floor means a step is shown only once it has been fully reached.
    const double passos = static_cast<double>(decorrido.count()) * Velocidade() / regras::kPassoMs;
    const long alvo = passo_de_partida_ + static_cast<long>(std::floor(passos));
    // Reaching or passing the last step shows it and stops play, instead of clamping on every
    // later tick.
    if (alvo >= gravacao_->Ultimo_Passo()) {
        Vai_Para(gravacao_->Ultimo_Passo());
        Pausa();
    } else if (alvo != passo_) {
        Vai_Para(alvo);
    }
}

// Runs up to tiques ticks by hand and stops early once play pauses, for example at the end of the
// recording. It returns how many ticks ran.
int ControleReproducao::Avanca_Tiques(int tiques) {
    int executados = 0;
    while (executados < tiques && Tocando()) {
        Avanca_No_Tempo();
        ++executados;
    }
    return executados;
}

void ControleReproducao::Vai_Ao_Evento(int sentido) {
    if (!Ativa()) {
        return;
    }
    Pausa();
    if (sentido > 0) {
        // The search goes forward for the first mark in marcos_ strictly after the step shown, or
        // backward for the last one strictly before it. A mark at the step shown is therefore
        // skipped, and with no mark in that direction the step stays where it is.
        const auto proximo = std::find_if(marcos_.begin(), marcos_.end(),
                                          [this](const Marco &m) { return m.Passo > passo_; });
        if (proximo != marcos_.end()) {
            Vai_Para(proximo->Passo);
        }
        return;
    }
    const auto anterior = std::find_if(marcos_.rbegin(), marcos_.rend(),
                                       [this](const Marco &m) { return m.Passo < passo_; });
    if (anterior != marcos_.rend()) {
        Vai_Para(anterior->Passo);
    }
}

void ControleReproducao::Passo_Frente() {
    Pausa();
    Vai_Para(passo_ + 1);
}
void ControleReproducao::Passo_Atras() {
    Pausa();
    Vai_Para(passo_ - 1);
}
void ControleReproducao::Proximo_Evento() { Vai_Ao_Evento(+1); }
void ControleReproducao::Evento_Anterior() { Vai_Ao_Evento(-1); }
void ControleReproducao::Mais_Rapido() {
    if (Ativa()) {
        // The speed is changed through the combo box, whose signal then calls Muda_Velocidade. The
        // index is capped at the last entry here and at 0 in Mais_Lento.
        painel_->Velocidade().setCurrentIndex(
            std::min(velocidade_ + 1, static_cast<int>(kVelocidades.size()) - 1));
    }
}
void ControleReproducao::Mais_Lento() {
    if (Ativa()) {
        painel_->Velocidade().setCurrentIndex(std::max(velocidade_ - 1, 0));
    }
}
void ControleReproducao::Vai_Ao_Inicio() {
    if (Ativa()) {
        Pausa();
        Vai_Para(gravacao_->Primeiro_Passo());
    }
}
void ControleReproducao::Vai_Ao_Fim() {
    if (Ativa()) {
        Pausa();
        Vai_Para(gravacao_->Ultimo_Passo());
    }
}

// During a replay the open file is copied. QFile::copy does not overwrite an existing file, so the
// target is removed first.
QString ControleReproducao::Salva_Partida(const QString &arquivo) {
    if (Ativa()) {
        QFile::remove(arquivo);
        return QFile::copy(arquivo_, arquivo) ? QString() : "Não foi possível gravar " + arquivo;
    }
    try {
        // During live play, the recorder's recording so far is written directly. With no match
        // under way, the newest file in the folder is copied instead.
        if (const EscritorGravacao *gravacao = janela_.gravador_->Gravacao()) {
            gravacao->Escreve(arquivo.toStdString());
            return {};
        }
    } catch (const ErroGravacao &erro) {
        return QString::fromStdString(erro.what());
    }
    // No match under way: the last one the window played.
    const QStringList gravacoes = janela_.pasta_->Gravacoes();
    if (gravacoes.isEmpty()) {
        return "Nenhuma partida foi jogada ainda.";
    }
    QFile::remove(arquivo);
    return QFile::copy(gravacoes.first(), arquivo) ? QString()
                                                   : "Não foi possível gravar " + arquivo;
}

QString ControleReproducao::Verifica() {
    if (!Ativa()) {
        return {};
    }
    Pausa();
    QString texto;
    QMessageBox::Icon icone = QMessageBox::Information;
    try {
        // Each library in a host of its own, as in live play: a strategy
        // that crashes or hangs ends the check, never the window.
        const BibliotecasReproduzidas bibliotecas(gravacao_->Cabecalho(), {}, {},
                                                  janela_.Execucao_Reproduzida());
        // The wait cursor covers only the replay of every step.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const ResultadoVerificacao resultado = zandova::Verifica(*gravacao_, bibliotecas.Funcoes());
        QApplication::restoreOverrideCursor();
        // A team's failure in its host is looked up only when the check names that team. Such a
        // failure is reported before a plain mismatch.
        const auto falha = resultado.Equipe_Com_Falha
                               ? bibliotecas.Da_Equipe(*resultado.Equipe_Com_Falha).Falha()
                               : std::nullopt;
        if (falha) {
            icone = QMessageBox::Critical;
            const CorEquipe lado = *resultado.Equipe_Com_Falha;
            texto = Texto_Falha_Na_Reproducao(lado, bibliotecas.Da_Equipe(lado).Caminho(),
                                              *resultado.Passo_Diferente, *falha);
        } else if (resultado.Confere) {
            texto = QString("Todos os %1 passos conferem com a gravação.")
                        .arg(resultado.Passos_Comparados);
        } else {
            icone = QMessageBox::Warning;
            texto = QString("O passo %1 difere da gravação: %2.")
                        .arg(*resultado.Passo_Diferente)
                        .arg(QString::fromStdString(resultado.Detalhe));
        }
    } catch (const ErroEstrategia &erro) {
        icone = QMessageBox::Warning;
        texto = "Não foi possível carregar as estratégias da gravação.\n" +
                QString::fromStdString(erro.what());
    } catch (const ErroGravacao &erro) {
        QApplication::restoreOverrideCursor();
        icone = QMessageBox::Warning;
        texto = QString::fromStdString(erro.what());
    }
    QMessageBox caixa(icone, "Verificar", texto, QMessageBox::Ok, &janela_);
    caixa.exec();
    // Returns the text that the box showed.
    return texto;
}

// Rebuilds the match at the shown step by replaying the recording with its own libraries, then
// puts that state into a new session. Only if all of that succeeds is the replay closed and the
// match handed to the window, so any failure leaves the replay open.
bool ControleReproducao::Continua_Daqui() {
    if (!Ativa()) {
        return false;
    }
    Pausa();
    const CabecalhoGravacao cabecalho = gravacao_->Cabecalho();
    const long passo = passo_;
    std::unique_ptr<BibliotecasReproduzidas> bibliotecas;
    std::unique_ptr<SessaoPartida> partida;
    try {
        bibliotecas = std::make_unique<BibliotecasReproduzidas>(cabecalho, std::filesystem::path{},
                                                                std::filesystem::path{},
                                                                janela_.Execucao_Reproduzida());
        const std::unique_ptr<PartidaReproduzida> reconstruida =
            Reconstroi(*gravacao_, bibliotecas->Funcoes(), passo);
        partida =
            std::make_unique<SessaoPartida>(bibliotecas->Funcoes(), DescricaoPartida{}, &janela_);
        partida->Partida().Campo().Estado = reconstruida->Estado();
    } catch (const FalhaNaReproducao &erro) {
        const BibliotecaReproduzida &biblioteca = bibliotecas->Da_Equipe(erro.Lado());
        Erro("Continuar daqui", biblioteca.Falha()
                                    ? Texto_Falha_Na_Reproducao(erro.Lado(), biblioteca.Caminho(),
                                                                erro.Passo(), *biblioteca.Falha())
                                    : QString::fromStdString(erro.what()));
        return false;
    } catch (const ErroEstrategia &erro) {
        Erro("Continuar daqui", "Não foi possível carregar as estratégias da gravação.\n" +
                                    QString::fromStdString(erro.what()));
        return false;
    } catch (const ErroGravacao &erro) {
        Erro("Continuar daqui", QString::fromStdString(erro.what()));
        return false;
    }
    // Fecha runs first, so the replay's panel and drawing are gone before the window takes the
    // match from the shown step.
    Fecha();
    janela_.Assume_Partida(std::move(partida), std::move(bibliotecas), cabecalho, passo);
    return true;
}

// Chooses what to analyse: the open replay, else the live match's recording so far, else the
// newest saved file. Any earlier analysis window is closed and deleted before the new one opens.
JanelaAnalise *ControleReproducao::Mostra_Analise() {
    try {
        std::unique_ptr<LeitorGravacao> leitor;
        QString origem;
        if (Ativa()) {
            leitor = std::make_unique<LeitorGravacao>(arquivo_.toStdString());
            origem = QFileInfo(arquivo_).fileName();
        } else if (const EscritorGravacao *gravacao = janela_.gravador_->Gravacao()) {
            leitor = std::make_unique<LeitorGravacao>(
                LeitorGravacao::De_Bytes(gravacao->Bytes(), "partida ao vivo"));
            origem = "partida ao vivo";
        } else if (const QStringList gravacoes = janela_.pasta_->Gravacoes();
                   !gravacoes.isEmpty()) {
            leitor = std::make_unique<LeitorGravacao>(gravacoes.first().toStdString());
            origem = QFileInfo(gravacoes.first()).fileName();
        } else {
            Erro("Análise da partida", "Nenhuma partida para analisar: carregue as estratégias "
                                       "e jogue, ou abra uma partida gravada.");
            return nullptr;
        }
        if (analise_ != nullptr) {
            analise_->close();
            delete analise_.data();
        }
        analise_ = new JanelaAnalise(Analisa(*leitor), leitor->Cabecalho(), origem, &janela_);
        // The analysis window is deleted when the user closes it.
        analise_->setAttribute(Qt::WA_DeleteOnClose);
        analise_->show();
        return analise_;
    } catch (const ErroGravacao &erro) {
        Erro("Análise da partida", QString::fromStdString(erro.what()));
        return nullptr;
    }
}

void ControleReproducao::Abrir_Dialogo() {
    // The dialog opens in the recordings folder, showing match files by default.
    const QString arquivo = QFileDialog::getOpenFileName(
        &janela_, "Abrir partida", janela_.pasta_->Caminho(),
        QString("Partidas (*%1);;Todos os arquivos (*)").arg(kExtensaoPartida));
    if (!arquivo.isEmpty()) {
        (void)Abre(arquivo);
    }
}

void ControleReproducao::Salvar_Dialogo() {
    // The save dialog suggests "partida" with the match extension as the file name.
    const QString arquivo = QFileDialog::getSaveFileName(
        &janela_, "Salvar partida", QString("partida") + kExtensaoPartida,
        QString("Partidas (*%1)").arg(kExtensaoPartida));
    if (!arquivo.isEmpty()) {
        if (const QString erro = Salva_Partida(arquivo); !erro.isEmpty()) {
            Erro("Salvar partida", erro);
        }
    }
}

void ControleReproducao::Verificar_Dialogo() { (void)Verifica(); }
void ControleReproducao::Continuar_Dialogo() { (void)Continua_Daqui(); }

} // namespace zandova::janela
