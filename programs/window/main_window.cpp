#include "window/main_window.h"

#include "recording/library_identity.h"
#include "recording/operator_recorder.h"
#include "window/dialogs.h"
#include "window/field_view.h"
#include "window/pictures.h"
#include "window/recordings_folder.h"
#include "window/replay_controller.h"
#include "window/strategy_messages.h"
#include "zandova/match_referee.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <qdrawutil.h>

namespace zandova::janela {

namespace {

constexpr QSize kAreaCliente(602, 404);
constexpr int kAlturaBarraFerramentas = 41;
constexpr int kAlturaBarraInformacoes = 21;
constexpr int kLadoBotao = 25;
constexpr int kTopoBotoes = 8;
constexpr std::array<int, 3> kLargurasIniciais{250, 150, 70};
constexpr int kIntervaloCronometro = 20; // ms: one step of match time
constexpr int kEsperaDica = 300;         // ms before a hint shows
constexpr int kDuracaoDica = 3500;       // ms a hint stays
const QColor kCorDica(0, 255, 255);      // aqua

// A hint "short|long": the short part is the tooltip, the long part goes to
// the status bar; a hint without the bar is both.
QString Dica_Curta(const QString &dica) { return dica.section('|', 0, 0); }
QString Dica_Longa(const QString &dica) { return dica.contains('|') ? dica.section('|', 1) : dica; }

// How long the pointer rests before a hint shows is a setting of the
// application's style.
class EstiloDicas : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint dica, const QStyleOption *opcao, const QWidget *widget,
                  QStyleHintReturn *retorno) const override {
        if (dica == SH_ToolTip_WakeUpDelay) {
            return kEsperaDica;
        }
        return QProxyStyle::styleHint(dica, opcao, widget, retorno);
    }
};

} // namespace

PainelFerramentas::PainelFerramentas(QWidget *parent) : QWidget(parent) {
    setObjectName("Barra_Ferramentas");
    setFixedHeight(kAlturaBarraFerramentas);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
}

void PainelFerramentas::paintEvent(QPaintEvent *) {
    QPainter pintor(this);
    qDrawShadePanel(&pintor, rect(), palette(), true, 1);
    qDrawShadePanel(&pintor, rect().adjusted(1, 1, -1, -1), palette(), false, 1);
}

BarraInformacoes::BarraInformacoes(QWidget *parent) : QWidget(parent) {
    setObjectName("Barra_Informacoes");
    setFixedHeight(kAlturaBarraInformacoes);
    QFont fonte("Arial");
    fonte.setStyleHint(QFont::SansSerif);
    fonte.setItalic(true);
    setFont(fonte);
    const Qt::Alignment alinhamentos[3] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter,
                                           Qt::AlignCenter};
    for (int i = 0; i < 3; ++i) {
        auto *painel = new QLabel(this);
        painel->setObjectName(QString("Painel_%1").arg(i));
        painel->setAlignment(alinhamentos[i]);
        painel->setIndent(3);
        // The clock stands out; hint and score are sunk into the bar.
        painel->setFrameStyle(QFrame::Panel | (i == 2 ? QFrame::Raised : QFrame::Sunken));
        paineis_[static_cast<std::size_t>(i)] = painel;
    }
    Define_Larguras(kLargurasIniciais[0], kLargurasIniciais[1], kLargurasIniciais[2]);
}

void BarraInformacoes::Define_Larguras(int largura0, int largura1, int largura2) {
    int x = 0;
    const int larguras[3] = {largura0, largura1, largura2};
    for (int i = 0; i < 3; ++i) {
        const int largura = std::max(0, larguras[i]);
        paineis_[static_cast<std::size_t>(i)]->setGeometry(x, 0, largura, kAlturaBarraInformacoes);
        x += largura;
    }
}

JanelaPrincipal::JanelaPrincipal(Estrategias estrategias, QWidget *parent) : QMainWindow(parent) {
    setObjectName("Campo");
    setWindowTitle("Zandova");
    setWindowIcon(Icone_Programa());

    Cria_Acoes();
    Cria_Menu();
    auto *cliente = new QWidget(this);
    auto *pilha = pilha_ = new QVBoxLayout(cliente);
    pilha->setContentsMargins(0, 0, 0, 0);
    pilha->setSpacing(0);
    pilha->addWidget(Cria_Barra_Ferramentas(cliente));
    vista_ = new VistaCampo(cliente);
    pilha->addWidget(vista_, 1);
    pilha->addWidget(Cria_Barra_Informacoes(cliente));
    setCentralWidget(cliente);
    connect(vista_, &VistaCampo::Redimensionada, this, &JanelaPrincipal::Vista_Redimensionada);

    cronometro_ = new QTimer(this);
    cronometro_->setObjectName("Cronometro");
    cronometro_->setTimerType(Qt::PreciseTimer);
    cronometro_->setInterval(kIntervaloCronometro);
    connect(cronometro_, &QTimer::timeout, this, &JanelaPrincipal::Tique_Do_Cronometro);

    Configura_Dicas();

    // The client area below the menu bar gets its size, and the field its
    // picture, before the match paints on it.
    resize(kAreaCliente.width(), kAreaCliente.height() + menuBar()->sizeHint().height());
    layout()->activate();
    pilha->activate();
    Posiciona_No_Centro();

    desenho_ = std::make_unique<VistaPartida>(vista_->Superficie());
    sessao_ = std::make_unique<SessaoPartida>(estrategias, DescricaoPartida{}, this);
    gravador_ = std::make_unique<GravadorOperador>(*sessao_);
    gravador_->Ao_Gravar = [this](const EscritorGravacao &gravacao, bool concluida) {
        Guarda_Gravacao(gravacao, concluida);
    };
    pasta_ = std::make_unique<PastaGravacoes>();
    reproducao_ = std::make_unique<ControleReproducao>(*this);
    Mostra_Dica("");
    Partida().Mostra_Paineis();
    Desenha_Campo();

    form2_ = new TForm2(this);
    form3_ = new TForm3(this);
    form4_ = new TForm4(this);
}

// The recording under way is kept before the match goes.
JanelaPrincipal::~JanelaPrincipal() {
    reproducao_.reset();
    gravador_->Define_Sessao(*sessao_);
}

void JanelaPrincipal::Define_Bibliotecas(const std::filesystem::path &azul,
                                         const std::filesystem::path &amarela) {
    try {
        gravador_->Define_Bibliotecas(Identifica_Biblioteca(azul), Identifica_Biblioteca(amarela));
    } catch (const ErroGravacao &erro) {
        Mostra_Dica(QString::fromStdString(erro.what()));
    }
}

void JanelaPrincipal::Guarda_Gravacao(const EscritorGravacao &gravacao, bool concluida) {
    // A match that never got past its load is not worth a file.
    if (gravacao.Linhas() > 1) {
        if (arquivo_gravacao_.isEmpty()) {
            arquivo_gravacao_ = pasta_->Novo_Arquivo();
        }
        if (const QString erro = pasta_->Salva(gravacao, arquivo_gravacao_); !erro.isEmpty()) {
            Mostra_Dica(erro);
        }
    }
    if (concluida) {
        arquivo_gravacao_.clear();
    }
}

std::vector<QAction *> JanelaPrincipal::Acoes_Da_Partida() const {
    return {ItemMenu_Inicializar, ItemMenu_Iniciar,     ItemMenu_Paralizar, ItemMenu_Continuar,
            ItemMenu_Finalizar,   Acao_Tiro_de_Meta_E1, Acao_FaltaE1,       Acao_PenaltiE1,
            Acao_Tiro_de_Meta_E2, Acao_FaltaE2,         Acao_PenaltiE2,     Acao_Bola_Presa};
}

void JanelaPrincipal::Repinta_Sem_Passo() {
    const int largura = Geometria().Largura;
    barra_informacoes_->Define_Larguras(largura / 9 * 4, largura / 9 * 3, largura / 9 * 2);
    desenho_->Desenha_Campo(Geometria());
    if (Partida().Estado.Estrategias_Carregadas) {
        desenho_->Desenha_Objetos(Partida().Estado, Geometria());
    }
}

void JanelaPrincipal::Volta_A_Partida(QSize vista) {
    // Resizes still on their way (a window manager's) repaint without a step.
    vista_sem_passo_ = vista_->size() == vista ? QSize() : vista;
    redimensionamento_pendente_ = false;
    desenho_->Redimensionada();
    Repinta_Sem_Passo();
    Partida().Mostra_Paineis();
    Atualiza_Cronometro();
}

void JanelaPrincipal::Assume_Partida(std::unique_ptr<SessaoPartida> sessao,
                                     std::unique_ptr<BibliotecasReproduzidas> bibliotecas,
                                     const CabecalhoGravacao &cabecalho, long passo) {
    // The recording of the match that goes is kept first.
    gravador_->Define_Sessao(*sessao);
    // The referee, when it is on, watches the match taken up from here
    // with no memory of the match that went.
    if (sessao_->Arbitro_Do_Operador_Ligado()) {
        sessao->Arbitro_Do_Operador(regras_arbitro_);
    }
    sessao_ = std::move(sessao);
    bibliotecas_retomadas_ = std::move(bibliotecas);
    gravador_->Define_Bibliotecas(cabecalho.Azul, cabecalho.Amarela);
    gravador_->Continua_De(passo);
    partida_retida_ = true;
    desenho_->Esquece_Objetos();
    Repinta_Sem_Passo();
    Partida().Mostra_Paineis();
    Atualiza_Cronometro();
    Mostra_Dica(QString("Partida retomada no passo %1: Recomeçar para continuar").arg(passo));
}

void JanelaPrincipal::Pressiona(Comando comando) {
    vista_sem_passo_ = QSize();
    // A match taken up from a replay stands still until it is resumed: the
    // first "Recomeçar" lets its timer run (and resumes the match if it was
    // paused).
    if (comando == Comando::Recomecar && partida_retida_) {
        partida_retida_ = false;
        if (!Partida().Estado.Partida_Paralisada) {
            Atualiza_Cronometro();
            return;
        }
    }
    // Confirmations are asked when the command asks for them.
    No_Nucleo([this, comando] {
        if (comando == Comando::Carregar && !Prepara_Carga()) {
            return;
        }
        gravador_->Pressiona(comando, [this] { return Confirma_Encerrar_Partida(); });
    });
}

void JanelaPrincipal::Cria_Acoes() {
    struct Item {
        QAction *&acao;
        const char *nome;
        const char *texto;
        const char *dica;
        const char *figura;
        Comando comando;
        bool tem_comando;
    };
    const Item itens[] = {
        {ItemMenu_Inicializar, "ItemMenu_Inicializar", "&Carregar Estratégias",
         "Carregar Estratégias|Carregar estratégias das equipes", "Botao_Inicializar",
         Comando::Carregar, true},
        {ItemMenu_Iniciar, "ItemMenu_Iniciar", "&Iniciar", "Iniciar|Iniciar partida",
         "Botao_Iniciar", Comando::Iniciar, true},
        {ItemMenu_Paralizar, "ItemMenu_Paralizar", "&Paralisar", "Paralisar|Paralisar partida",
         "Botao_Paralizar", Comando::Paralisar, true},
        {ItemMenu_Continuar, "ItemMenu_Continuar", "&Recomeçar", "Recomeçar|Recomeçar partida",
         "Botao_Continuar", Comando::Recomecar, true},
        {ItemMenu_Finalizar, "ItemMenu_Finalizar", "&Encerrar", "Encerrar|Encerrar partida",
         "Botao_Finalizar", Comando::Encerrar, true},
        {ItemMenu_Sair, "ItemMenu_Sair", "&Sair", "Sair|Fechar simulador", "Botao_Sair",
         Comando::Carregar, false},
        {ItemMenu_Robos, "ItemMenu_Robos", "&Robôs", "Robôs|Configurar características dos robôs",
         "Botao_Robos", Comando::Carregar, false},
        {ItemMenu_Bola, "ItemMenu_Bola", "&Bola", "Bola|Configurar características da bola",
         "Botao_Bola", Comando::Carregar, false},
        {Item_Sobre, "Item_Sobre", "&Sobre...", "", "", Comando::Carregar, false},
        {Acao_Informacoes, "Acao_Informacoes", "Análise", "Análise|Análise da partida",
         "Botao_Informacoes", Comando::Carregar, false},
        {Acao_Tiro_de_Meta_E1, "Acao_Tiro_de_Meta_E1", "Tiro de Meta para Azul",
         "Tiro de Meta para Azul", "Tiro_de_Meta_E1", Comando::Tiro_de_Meta_E1, true},
        {Acao_FaltaE1, "Acao_FaltaE1", "Falta para Azul", "Falta para Azul", "FaltaE1",
         Comando::FaltaE1, true},
        {Acao_PenaltiE1, "Acao_PenaltiE1", "Pênalti para Azul", "Pênalti para Azul", "PenaltiE1",
         Comando::PenaltiE1, true},
        {Acao_Tiro_de_Meta_E2, "Acao_Tiro_de_Meta_E2", "Tiro de Meta para Amarelo",
         "Tiro de Meta para Amarelo", "Tiro_de_Meta_E2", Comando::Tiro_de_Meta_E2, true},
        {Acao_FaltaE2, "Acao_FaltaE2", "Falta para Amarelo", "Falta para Amarelo", "FaltaE2",
         Comando::FaltaE2, true},
        {Acao_PenaltiE2, "Acao_PenaltiE2", "Pênalti para Amarelo", "Pênalti para Amarelo",
         "PenaltiE2", Comando::PenaltiE2, true},
        {Acao_Bola_Presa, "Acao_Bola_Presa", "Bola Presa", "Bola Presa", "Bola_Presa",
         Comando::Bola_Presa, true},
    };
    for (const Item &item : itens) {
        item.acao = new QAction(QString::fromUtf8(item.texto), this);
        item.acao->setObjectName(item.nome);
        const QString dica = QString::fromUtf8(item.dica);
        if (!dica.isEmpty()) {
            item.acao->setToolTip(Dica_Curta(dica));
            item.acao->setStatusTip(Dica_Longa(dica));
        }
        item.acao->setIcon(Figura_Botao(item.figura));
        // Menu items show no pictures; the buttons do.
        item.acao->setIconVisibleInMenu(false);
        if (item.tem_comando) {
            const Comando comando = item.comando;
            connect(item.acao, &QAction::triggered, this, [this, comando] { Pressiona(comando); });
        }
    }

    // The window's own buttons: recorded, so that what happens while their
    // box is open plays again in its place, but nothing of the match.
    connect(ItemMenu_Sair, &QAction::triggered, this, [this] {
        vista_sem_passo_ = QSize();
        No_Nucleo([this] { gravador_->Sair([this] { close(); }); });
    });
    connect(Item_Sobre, &QAction::triggered, this, [this] {
        vista_sem_passo_ = QSize();
        // Only before the match starts, as the box has always been shown.
        No_Nucleo([this] {
            gravador_->Sobre([this] {
                if (!Partida().Estado.Partida_Iniciada) {
                    Mostra_Sobre();
                }
            });
        });
    });

    // Off at start: the window behaves as it always did until the operator
    // turns the referee on.
    ItemMenu_Arbitro = new QAction(QString::fromUtf8("&Árbitro automático"), this);
    ItemMenu_Arbitro->setObjectName("ItemMenu_Arbitro");
    ItemMenu_Arbitro->setCheckable(true);
    ItemMenu_Arbitro->setStatusTip(
        QString::fromUtf8("Chamar bola presa, pênaltis e tiros de meta quando o jogo trava"));
    connect(ItemMenu_Arbitro, &QAction::toggled, this, &JanelaPrincipal::Liga_Arbitro);

    // A strategy followed decision by decision: one step at a time while
    // the match is paused (F10, as a debugger steps over a line).
    ItemMenu_Um_Passo = new QAction(QString::fromUtf8("&Avançar um passo"), this);
    ItemMenu_Um_Passo->setObjectName("ItemMenu_Um_Passo");
    ItemMenu_Um_Passo->setShortcut(Qt::Key_F10);
    ItemMenu_Um_Passo->setStatusTip(
        QString::fromUtf8("Com a partida paralisada, jogar um único passo"));
    connect(ItemMenu_Um_Passo, &QAction::triggered, this, &JanelaPrincipal::Avanca_Um_Passo);

    Cria_Acoes_Desenhos();
}

void JanelaPrincipal::Cria_Menu() {
    QMenuBar *menu = menuBar();
    menu->setObjectName("Menu_Principal");
    QMenu *comandos = menu->addMenu("&Comandos");
    comandos->addAction(ItemMenu_Inicializar);
    comandos->addSeparator();
    comandos->addAction(ItemMenu_Iniciar);
    comandos->addAction(ItemMenu_Paralizar);
    comandos->addAction(ItemMenu_Continuar);
    comandos->addAction(ItemMenu_Um_Passo);
    comandos->addAction(ItemMenu_Finalizar);
    comandos->addSeparator();
    comandos->addAction(ItemMenu_Sair);
    QMenu *configuracao = menu->addMenu("&Configuração");
    configuracao->addAction(ItemMenu_Robos);
    configuracao->addAction(ItemMenu_Bola);
    configuracao->addSeparator();
    configuracao->addAction(ItemMenu_Arbitro);
    Cria_Menu_Desenhos(menu);
    menu_analise_ = menu->addMenu("&Análise");
    QMenu *ajuda = menu->addMenu("&Ajuda");
    ajuda->addAction(Item_Sobre);
}

QWidget *JanelaPrincipal::Cria_Barra_Ferramentas(QWidget *cliente) {
    barra_ferramentas_ = new PainelFerramentas(cliente);
    const std::pair<const char *, QAction *> botoes[] = {
        {"Botao_Inicializar", ItemMenu_Inicializar},
        {"Botao_Iniciar", ItemMenu_Iniciar},
        {"Botao_Paralizar", ItemMenu_Paralizar},
        {"Botao_Continuar", ItemMenu_Continuar},
        {"Botao_Finalizar", ItemMenu_Finalizar},
        {"Tiro_de_Meta_E1", Acao_Tiro_de_Meta_E1},
        {"FaltaE1", Acao_FaltaE1},
        {"PenaltiE1", Acao_PenaltiE1},
        {"Tiro_de_Meta_E2", Acao_Tiro_de_Meta_E2},
        {"FaltaE2", Acao_FaltaE2},
        {"PenaltiE2", Acao_PenaltiE2},
        {"Bola_Presa", Acao_Bola_Presa},
        {"Botao_Robos", ItemMenu_Robos},
        {"Botao_Informacoes", Acao_Informacoes},
        {"Botao_Bola", ItemMenu_Bola},
        {"Botao_Sair", ItemMenu_Sair},
    };
    constexpr int kPosicoes[] = {8,   40,  64,  88,  112, 144, 168, 192,
                                 224, 248, 272, 304, 360, 384, 408, 456};
    static_assert(std::size(kPosicoes) == 16);
    for (std::size_t i = 0; i < std::size(botoes); ++i) {
        auto *botao = new QToolButton(barra_ferramentas_);
        botao->setObjectName(botoes[i].first);
        botao->setDefaultAction(botoes[i].second);
        botao->setGeometry(kPosicoes[i], kTopoBotoes, kLadoBotao, kLadoBotao);
        botao->setIconSize(QSize(16, 16));
        botao->setAutoRaise(true);
        // Speed buttons never take the keyboard focus.
        botao->setFocusPolicy(Qt::NoFocus);
        botao->setToolTipDuration(kDuracaoDica);
    }

    auto *autor = new QLabel("Zandova 1998", barra_ferramentas_);
    autor->setObjectName("AutorLabel");
    QFont fonte("Times New Roman");
    fonte.setStyleHint(QFont::Serif);
    fonte.setBold(true);
    fonte.setPixelSize(11);
    autor->setFont(fonte);
    QPalette paleta = autor->palette();
    paleta.setColor(QPalette::WindowText, Qt::black);
    autor->setPalette(paleta);
    autor->setGeometry(504, 24, 87, 13);
    return barra_ferramentas_;
}

QWidget *JanelaPrincipal::Cria_Barra_Informacoes(QWidget *cliente) {
    barra_informacoes_ = new BarraInformacoes(cliente);
    return barra_informacoes_;
}

void JanelaPrincipal::Configura_Dicas() {
    QPalette paleta = QToolTip::palette();
    paleta.setColor(QPalette::ToolTipBase, kCorDica);
    paleta.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(paleta);
    if (dynamic_cast<EstiloDicas *>(QApplication::style()) == nullptr) {
        QApplication::setStyle(new EstiloDicas(QApplication::style()->name()));
    }
}

void JanelaPrincipal::Posiciona_No_Centro() {
    if (const QScreen *tela = screen()) {
        move(tela->availableGeometry().center() - rect().center());
    }
}

QString JanelaPrincipal::Texto_Painel(int painel) const {
    return barra_informacoes_->Painel(painel)->text();
}

int JanelaPrincipal::Largura_Painel(int painel) const {
    return barra_informacoes_->Painel(painel)->width();
}

void JanelaPrincipal::Mostra_Dica(const QString &dica) {
    barra_informacoes_->Painel(0)->setText(dica);
}

bool JanelaPrincipal::event(QEvent *evento) {
    // Status tips of buttons and menu items are this window's hints.
    if (evento->type() == QEvent::StatusTip) {
        Mostra_Dica(static_cast<QStatusTipEvent *>(evento)->tip());
        return true;
    }
    return QMainWindow::event(evento);
}

void JanelaPrincipal::closeEvent(QCloseEvent *evento) {
    // A second request while "Fechar Simulador?" is open waits for its answer.
    if (confirmando_fechamento_) {
        evento->ignore();
        return;
    }
    confirmando_fechamento_ = true;
    const bool pode_fechar =
        gravador_->Finaliza_Jogo([this] { return Confirma_Fechar_Simulador(); });
    confirmando_fechamento_ = false;
    Conclui_Redimensionamento();
    if (pode_fechar) {
        evento->accept();
    } else {
        evento->ignore();
    }
}

void JanelaPrincipal::Tique_Do_Cronometro() {
    vista_sem_passo_ = QSize();
    No_Nucleo([this] { Passo_Do_Cronometro(); });
}

// A tick may stop the timer (a pause, a box inside the step, the end of the
// match): no tick runs after that, as no timeout would come.
int JanelaPrincipal::Avanca_Cronometro(int passos) {
    int executados = 0;
    while (executados < passos && cronometro_->isActive()) {
        Tique_Do_Cronometro();
        ++executados;
    }
    return executados;
}

void JanelaPrincipal::Passo_Do_Cronometro() {
    // A tick already on its way when a replay opened: the live match stands
    // still.
    if (reproducao_->Ativa()) {
        return;
    }
    const RelatorioPasso relatorio = gravador_->Passo_Do_Relogio();
    Mostra_Ao_Arbitro(relatorio);
}

void JanelaPrincipal::Avanca_Um_Passo() {
    vista_sem_passo_ = QSize();
    const EstadoPartida &estado = Partida().Estado;
    if (reproducao_->Ativa() || Partida().Passo_Em_Andamento()) {
        return;
    }
    if (!estado.Estrategias_Carregadas || !estado.Partida_Iniciada || !estado.Partida_Paralisada) {
        Mostra_Dica(QString::fromUtf8("Paralise a partida para avançar um passo de cada vez"));
        return;
    }
    No_Nucleo([this] {
        const RelatorioPasso relatorio = gravador_->Passo_Do_Relogio();
        // The step just played, numbered as the runner's trace numbers it.
        Mostra_Dica(QString("Passo %1").arg(Partida().Estado.Tempo_Decorrido / regras::kPassoMs));
        // A call of the referee's says so instead.
        Mostra_Ao_Arbitro(relatorio);
        // The referee resumes play after its set piece's placement; one
        // step at a time, the match waits for the next command instead.
        const EstadoPartida &depois = Partida().Estado;
        if (depois.Estrategias_Carregadas && depois.Partida_Iniciada &&
            !depois.Partida_Paralisada) {
            gravador_->Pressiona(Comando::Paralisar, true);
        }
    });
}

// The referee beside the operator presses its calls (and resumes play
// after their placements) through the recorder; the window says why.
void JanelaPrincipal::Mostra_Ao_Arbitro(const RelatorioPasso &relatorio) {
    for (const PressaoArbitro &pressao : gravador_->Arbitra(relatorio)) {
        if (!pressao.Texto.empty()) {
            Mostra_Dica(QString::fromStdString(pressao.Texto));
        }
    }
}

void JanelaPrincipal::Liga_Arbitro(bool ligado) {
    // Recordings name the ruleset while the referee is on.
    gravador_->Define_Regras_Arbitro(ligado ? std::optional(Escreve_Regras(regras_arbitro_))
                                            : std::nullopt);
    sessao_->Arbitro_Do_Operador(ligado ? std::optional(regras_arbitro_) : std::nullopt);
}

void JanelaPrincipal::No_Nucleo(const std::function<void()> &comando) {
    comando();
    Conclui_Redimensionamento();
}

void JanelaPrincipal::Vista_Redimensionada() {
    if (sessao_ == nullptr) {
        return; // the match paints the field once it is created
    }
    redimensionamento_pendente_ = true;
    Conclui_Redimensionamento();
}

// A step is not re-entrant: a resize while one runs (its message box open)
// waits until the step is over.
void JanelaPrincipal::Conclui_Redimensionamento() {
    if (!redimensionamento_pendente_ || Partida().Passo_Em_Andamento()) {
        return;
    }
    redimensionamento_pendente_ = false;
    desenho_->Redimensionada();
    Desenha_Campo();
}

void JanelaPrincipal::Desenha_Campo() {
    // The status bar's panels take ninths of the width: integer division
    // first, then the product.
    const int largura = Geometria().Largura;
    barra_informacoes_->Define_Larguras(largura / 9 * 4, largura / 9 * 3, largura / 9 * 2);
    // A replay shown on the field paints it; the live match stands still.
    if (reproducao_ != nullptr && reproducao_->Ativa()) {
        reproducao_->Desenha_Campo();
        return;
    }
    if (vista_sem_passo_.isValid()) {
        if (vista_->size() == vista_sem_passo_) {
            vista_sem_passo_ = QSize();
        }
        Repinta_Sem_Passo();
        return;
    }
    desenho_->Desenha_Campo(Geometria());
    // A repaint inside a step (a resize while its box is open) only paints:
    // the step is not re-entrant.
    if (Partida().Estado.Estrategias_Carregadas && !Partida().Passo_Em_Andamento()) {
        const RelatorioPasso relatorio = gravador_->Passo_Extra();
        if (relatorio.Executado && !relatorio.Interrompido()) {
            desenho_->Desenha_Objetos(Partida().Estado, Geometria());
        }
        Mostra_Ao_Arbitro(relatorio);
    }
    // The view's mapping may have changed with the window's size.
    Redesenha_Desenhos();
}

void JanelaPrincipal::Objetos_Movidos() {
    if (reproducao_ != nullptr && reproducao_->Ativa()) {
        return; // the field shows the replay
    }
    desenho_->Desenha_Objetos(Partida().Estado, Geometria());
    Desenhos_Da_Partida();
}

void JanelaPrincipal::Partida_Encerrada() {
    desenho_->Esquece_Objetos();
    Mostra_Desenhos({}, Partida().Estado);
    Desenha_Campo();
}

void JanelaPrincipal::Atualiza_Cronometro() {
    const bool ligar = cronometro_pedido_ && caixas_do_passo_ == 0 && !partida_retida_ &&
                       (reproducao_ == nullptr || !reproducao_->Ativa());
    if (ligar && !cronometro_->isActive()) {
        cronometro_->start();
    } else if (!ligar && cronometro_->isActive()) {
        cronometro_->stop();
    }
}

void JanelaPrincipal::Mostra_Aviso(const std::string &texto) {
    QMessageBox aviso(QMessageBox::Warning, "Warning", QString::fromStdString(texto),
                      QMessageBox::Ok, this);
    aviso.exec();
}

// Shown inside a step: while it is open no timer tick may start another.
void JanelaPrincipal::Mostra_Erro(const RelatorioPasso &relatorio) {
    ++caixas_do_passo_;
    Atualiza_Cronometro();
    QMessageBox caixa(QMessageBox::Critical, "Error", QString::fromStdString(relatorio.Mensagem),
                      QMessageBox::Ok, this);
    // Below the rules' message, what was asked for and the rule it breaks.
    if (const auto diagnostico = Diagnostica_Colocacao(Partida().Estado, relatorio.Equipe_Recusada,
                                                       relatorio.Robo_Recusado)) {
        caixa.setDetailedText(Detalhes_Colocacao(*diagnostico, Passo_Atual()));
    }
    caixa.exec();
    --caixas_do_passo_;
    Atualiza_Cronometro();
}

bool JanelaPrincipal::Confirma_Encerrar_Partida() { return form3_->exec() == QDialog::Accepted; }

bool JanelaPrincipal::Confirma_Fechar_Simulador() { return form4_->exec() == QDialog::Accepted; }

void JanelaPrincipal::Mostra_Sobre() { form2_->exec(); }

void JanelaPrincipal::Cronometro_Alterado(bool ligado) {
    cronometro_pedido_ = ligado;
    Atualiza_Cronometro();
}

void JanelaPrincipal::Mostra_Placar(const std::string &texto) {
    barra_informacoes_->Painel(1)->setText(QString::fromStdString(texto));
}

void JanelaPrincipal::Mostra_Tempo(const std::string &texto) {
    barra_informacoes_->Painel(2)->setText(QString::fromStdString(texto));
}

void JanelaPrincipal::Pede_Fechamento() { close(); }

bool JanelaPrincipal::Janela_Ativa() const { return isActiveWindow(); }

GeometriaCliente JanelaPrincipal::Geometria() const {
    const QWidget *cliente = centralWidget();
    return {cliente->width(), cliente->height(), barra_ferramentas_->height(),
            barra_informacoes_->height()};
}

} // namespace zandova::janela
