// The main window: toolbar, menu, field and status bar around the match.
// It owns the match (zandova::TCampo) and is the match's JanelaPartida:
// everything the match shows goes through the overrides below.
#pragma once

#include "match/campo.h"
#include "match/window_interface.h"

#include <QMainWindow>

#include <array>
#include <memory>

class QAction;
class QLabel;
class QTimer;
class QToolButton;

namespace zandova::janela {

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

class TCampo : public QMainWindow, public JanelaPartida {
    Q_OBJECT
  public:
    // Creates the window with the match of the two strategies, paints the
    // field, then creates the three dialogs.
    explicit TCampo(Estrategias estrategias, QWidget *parent = nullptr);
    ~TCampo() override;

    zandova::TCampo &Partida() { return *partida_; }
    VistaCampo &Vista() { return *vista_; }
    const QTimer &Cronometro() const { return *cronometro_; }
    QString Texto_Painel(int painel) const;
    int Largura_Painel(int painel) const;

    void Mostra_Aviso(const std::string &texto) override;
    void Mostra_Erro(const std::string &texto) override;
    bool Confirma_Encerrar_Partida() override;
    bool Confirma_Fechar_Simulador() override;
    void Mostra_Sobre() override;
    void Cronometro_Alterado(bool ligado) override;
    void Mostra_Painel(int painel, const std::string &texto) override;
    void Define_Larguras_Paineis(int largura0, int largura1, int largura2) override;
    void Pede_Fechamento() override;
    bool Janela_Ativa() const override;
    SuperficieDesenho *Superficie() override;
    GeometriaCliente Geometria() const override;

  protected:
    bool event(QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

  private:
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
    void No_Nucleo(void (zandova::TCampo::*comando)());
    void Vista_Redimensionada();
    void Conclui_Redimensionamento();

    QAction *ItemMenu_Inicializar = nullptr;
    QAction *ItemMenu_Iniciar = nullptr;
    QAction *ItemMenu_Paralizar = nullptr;
    QAction *ItemMenu_Continuar = nullptr;
    QAction *ItemMenu_Finalizar = nullptr;
    QAction *ItemMenu_Sair = nullptr;
    QAction *ItemMenu_Robos = nullptr;
    QAction *ItemMenu_Bola = nullptr;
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
    TForm2 *form2_ = nullptr;
    TForm3 *form3_ = nullptr;
    TForm4 *form4_ = nullptr;

    std::unique_ptr<zandova::TCampo> partida_;
    bool cronometro_pedido_ = false;
    int caixas_do_passo_ = 0;
    bool redimensionamento_pendente_ = false;
    bool confirmando_fechamento_ = false;
};

} // namespace zandova::janela
