// The main window: toolbar, menu, field and status bar around the match.
// It owns the match (zandova::TCampo) and the view of it, and observes the
// match: everything the match shows goes through the overrides below.
#pragma once

#include "session/match_session.h"
#include "view/match_view.h"
#include "view/strategy_drawing_view.h"
#include "zandova/match.h"
#include "zandova/referee/referee.h"

#include <QMainWindow>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QVBoxLayout;
class QTimer;
class QToolButton;

namespace zandova {
class EscritorGravacao;
class GravadorOperador;
struct CabecalhoGravacao;
struct BibliotecasReproduzidas;
struct ExecucaoReproduzida;
} // namespace zandova

namespace zandova::janela {

class ControleReproducao;
class PastaGravacoes;
class FonteEstrategias;
class VistaCampo;
class TForm2;
class TForm3;
class TForm4;

// The toolbar panel Barra_Ferramentas: a lowered outer and a raised inner
// bevel around speed buttons placed at fixed positions.
class PainelFerramentas : public QWidget {
    Q_OBJECT
  public:
    explicit PainelFerramentas(QWidget *parent);

  protected:
    void paintEvent(QPaintEvent *evento) override;
};

// The status bar Barra_Informacoes: three panels (hint, score, clock) laid
// out left to right at the widths they are given.
class BarraInformacoes : public QWidget {
    Q_OBJECT
  public:
    explicit BarraInformacoes(QWidget *parent);

    QLabel *Painel(int painel) const { return paineis_[static_cast<std::size_t>(painel)]; }
    void Define_Larguras(int largura0, int largura1, int largura2);

  private:
    std::array<QLabel *, 3> paineis_{};
};

class JanelaPrincipal : public QMainWindow, public ObservadorPartida {
    Q_OBJECT
  public:
    // Creates the window with the match of the two strategies, paints the
    // field, then creates the three dialogs.
    explicit JanelaPrincipal(Estrategias estrategias, QWidget *parent = nullptr);
    ~JanelaPrincipal() override;

    TCampo &Partida() { return sessao_->Partida().Campo(); }
    const TCampo &Partida() const { return sessao_->Partida().Campo(); }
    SessaoPartida &Sessao() { return *sessao_; }
    // The libraries the window's matches are recorded with (their SHA-256
    // goes into every recording); without them a recording can be replayed
    // but not played again.
    void Define_Bibliotecas(const std::filesystem::path &azul,
                            const std::filesystem::path &amarela);
    // Recording, replay and analysis of the window's matches.
    GravadorOperador &Gravador() { return *gravador_; }
    ControleReproducao &Reproducao() { return *reproducao_; }
    PastaGravacoes &Pasta() { return *pasta_; }
    // A match taken up from a replay waits for "Recomeçar" before its timer
    // runs.
    bool Partida_Retida() const { return partida_retida_; }
    VistaCampo &Vista() { return *vista_; }
    const QTimer &Cronometro() const { return *cronometro_; }
    // Runs up to passos ticks of the timer, one after another, each exactly
    // as the timer's timeout runs it, for as long as the timer stays on;
    // returns how many ran. For the operator the QTimer alone moves the
    // match; tests step it here instead, so that what they check does not
    // hang on how promptly a loaded machine delivers 20 ms timeouts.
    int Avanca_Cronometro(int passos);
    QString Texto_Painel(int painel) const;
    int Largura_Painel(int painel) const;
    // The pixel sizes the view mapping is computed from, as they are now.
    GeometriaCliente Geometria() const;
    // The ruleset the automatic referee plays by when the operator turns it
    // on ("Árbitro automático"); the built-in one unless the program was given
    // another.
    void Define_Regras_Arbitro(const RegrasArbitro &regras) { regras_arbitro_ = regras; }
    bool Arbitro_Ligado() const { return sessao_->Arbitro_Do_Operador_Ligado(); }

    // The strategies in host processes that the window reloads before a
    // load and that tell why one stopped (the program's; a window made with
    // in-process strategies has none). It must outlive the window.
    void Usa_Fonte_Estrategias(FonteEstrategias *fonte) { fonte_ = fonte; }
    // How a recorded match's libraries run when it is played again: each in
    // a host of its own, with the live strategies' call limit.
    ExecucaoReproduzida Execucao_Reproduzida() const;

    // A resize that came while a step was running waits for it to end.
    bool Redimensionamento_Pendente() const { return redimensionamento_pendente_; }

    // Repaints the whole field; with the strategies loaded, the rules then
    // run one step and the objects are drawn over the fresh field (a paint
    // or a resize of this window moves the match on by a step).
    void Desenha_Campo();

    void Mostra_Aviso(const std::string &texto) override;
    void Mostra_Erro(const RelatorioPasso &relatorio) override;
    void Escrita_Fora_Do_Registro(CorEquipe lado, const char *lugar) override;
    void Falha_Estrategia(const RelatorioPasso &relatorio) override;
    void Cronometro_Alterado(bool ligado) override;
    void Mostra_Placar(const std::string &texto) override;
    void Mostra_Tempo(const std::string &texto) override;
    void Objetos_Movidos() override;
    void Partida_Encerrada() override;
    void Pede_Fechamento() override;
    void Mostra_Sobre();
    bool Janela_Ativa() const override;

  protected:
    bool event(QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

  private:
    friend class ControleReproducao;

    void Cria_Acoes();
    void Cria_Menu();
    QWidget *Cria_Barra_Ferramentas(QWidget *cliente);
    QWidget *Cria_Barra_Informacoes(QWidget *cliente);
    void Configura_Dicas();
    void Posiciona_No_Centro();

    // The application's hint handler: status panel 0.
    void Mostra_Dica(const QString &dica);
    // The timer runs when the match wants it and no step's box is open.
    void Atualiza_Cronometro();
    // Runs something of the match from an event of the window; a resize
    // that came while a step was running is carried out afterwards.
    void No_Nucleo(const std::function<void()> &comando);
    // The actions of the live match's commands (off while a replay is
    // shown).
    std::vector<QAction *> Acoes_Da_Partida() const;
    // Back from a replay: the live match drawn as it stands, no step run;
    // vista is the field's size before the window shrank back.
    void Volta_A_Partida(QSize vista);
    // The match continued from a replay takes the live match's place.
    void Assume_Partida(std::unique_ptr<SessaoPartida> sessao,
                        std::unique_ptr<BibliotecasReproduzidas> bibliotecas,
                        const CabecalhoGravacao &cabecalho, long passo);
    // Paints the live field and its objects without a step.
    void Repinta_Sem_Passo();
    // A press of an operator command's button or menu item.
    void Pressiona(Comando comando);
    // A recording completed a block or ended: it is kept in the folder.
    void Guarda_Gravacao(const EscritorGravacao &gravacao, bool concluida);
    // What each timeout of the timer runs.
    void Tique_Do_Cronometro();
    // The timer's step, shown to the referee.
    void Passo_Do_Cronometro();
    // "Avançar um passo": while the match is paused, exactly one timer
    // step, and the match stays paused.
    void Avanca_Um_Passo();
    // After every step the window runs: the referee sees the row (a play
    // row or not) and its call is pressed at once, as the operator would
    // press it before the next step; play resumes after the placement of a
    // set piece it called.
    void Mostra_Ao_Arbitro(const RelatorioPasso &relatorio);
    void Liga_Arbitro(bool ligado);
    // Before the load command: libraries rebuilt on disk and stopped hosts
    // are loaded again (the status bar names the files); false, with the
    // reason in a box, when one cannot be loaded.
    bool Prepara_Carga();
    // After a step in which a strategy failed: the match ends, and a box
    // says which strategy failed, at which step and how.
    void Encerra_Por_Falha();
    // The timer step now running, as the window counts them (0 before the
    // match starts).
    long Passo_Atual() const;
    // The dialogs' answers, asked for when the match asks.
    bool Confirma_Encerrar_Partida();
    bool Confirma_Fechar_Simulador();
    void Vista_Redimensionada();
    void Conclui_Redimensionamento();

    // The strategies' drawings over the field (main_window_drawings.cpp):
    // the menu that shows them, per team and per layer, remembered from
    // one run to the next; the drawings of the live match after each step
    // and of the replay's step; their warnings, once a kind a team.
    void Cria_Acoes_Desenhos();
    void Cria_Menu_Desenhos(QMenuBar *menu);
    void Guarda_Preferencias_Desenhos() const;
    void Desenhos_Da_Partida();
    void Redesenha_Desenhos();
    void Atualiza_Camadas(const std::vector<std::string> &camadas);
    void Avisa_Desenhos();

  public:
    // The drawings to show over the field with the state whose robots the
    // notes stand beside (the replay's step, the live match's).
    void Mostra_Desenhos(const PorEquipe<DesenhoEquipe> &desenhos, const EstadoPartida &estado);
    const FiltroDesenhos &Filtro_Desenhos() const { return filtro_desenhos_; }

  private:
    QAction *ItemMenu_Inicializar = nullptr;
    QAction *ItemMenu_Iniciar = nullptr;
    QAction *ItemMenu_Paralizar = nullptr;
    QAction *ItemMenu_Continuar = nullptr;
    QAction *ItemMenu_Finalizar = nullptr;
    QAction *ItemMenu_Sair = nullptr;
    QAction *ItemMenu_Robos = nullptr;
    QAction *ItemMenu_Bola = nullptr;
    QAction *ItemMenu_Arbitro = nullptr;
    QAction *ItemMenu_Um_Passo = nullptr;
    QAction *ItemMenu_Desenhos = nullptr;
    QAction *ItemMenu_Desenhos_Azul = nullptr;
    QAction *ItemMenu_Desenhos_Amarelo = nullptr;
    QAction *ItemMenu_Notas = nullptr;
    QMenu *menu_camadas_ = nullptr;
    QAction *Item_Sobre = nullptr;
    QAction *Acao_Informacoes = nullptr;
    QAction *Acao_Tiro_de_Meta_E1 = nullptr;
    QAction *Acao_FaltaE1 = nullptr;
    QAction *Acao_PenaltiE1 = nullptr;
    QAction *Acao_Tiro_de_Meta_E2 = nullptr;
    QAction *Acao_FaltaE2 = nullptr;
    QAction *Acao_PenaltiE2 = nullptr;
    QAction *Acao_Bola_Presa = nullptr;

    PainelFerramentas *barra_ferramentas_ = nullptr;
    VistaCampo *vista_ = nullptr;
    BarraInformacoes *barra_informacoes_ = nullptr;
    QTimer *cronometro_ = nullptr;
    QVBoxLayout *pilha_ = nullptr;
    QMenu *menu_analise_ = nullptr;
    TForm2 *form2_ = nullptr;
    TForm3 *form3_ = nullptr;
    TForm4 *form4_ = nullptr;

    // The libraries of a match taken up from a replay: they outlive it.
    std::unique_ptr<BibliotecasReproduzidas> bibliotecas_retomadas_;
    // The live match, driven by the operator (and the referee beside).
    std::unique_ptr<SessaoPartida> sessao_;
    std::unique_ptr<VistaPartida> desenho_;
    std::unique_ptr<GravadorOperador> gravador_;
    std::unique_ptr<PastaGravacoes> pasta_;
    // The file in the folder of the recording under way, once saved.
    QString arquivo_gravacao_;
    std::unique_ptr<ControleReproducao> reproducao_;
    bool partida_retida_ = false;
    // Until the field is back at this size after a replay closed, its
    // repaints run no step: the window shrinking back is no operator's act.
    QSize vista_sem_passo_;
    bool cronometro_pedido_ = false;
    int caixas_do_passo_ = 0;
    bool redimensionamento_pendente_ = false;
    bool confirmando_fechamento_ = false;
    RegrasArbitro regras_arbitro_ = Regras_Padrao();
    FonteEstrategias *fonte_ = nullptr;
    // A write outside a command record is shown once per match per team.
    PorEquipe<bool> escrita_avisada_{};
    // A strategy failed in the step now running: the match ends after it.
    struct FalhaPendente {
        CorEquipe Lado;
        long Passo;
    };
    std::optional<FalhaPendente> falha_pendente_;
    FiltroDesenhos filtro_desenhos_;
    PorEquipe<DesenhoEquipe> desenhos_mostrados_{};
    EstadoPartida estado_dos_desenhos_{};
};

} // namespace zandova::janela
