// The three small dialogs of the simulator: the about box and the two
// confirmations. Each is a fixed-size dialog shown modally by the window.
#pragma once

#include <QDialog>

class QPushButton;

namespace zandova::janela {

// About box: who made the simulator and when.
class TForm2 : public QDialog {
    Q_OBJECT
  public:
    explicit TForm2(QWidget *parent = nullptr);
};

// A question answered "SIM" (accepted) or "NÃO" (rejected); closing the
// dialog any other way rejects it too.
class Confirmacao : public QDialog {
    Q_OBJECT
  public:
    Confirmacao(const QString &pergunta, QSize area, QWidget *parent);

    QPushButton *Botao_Sim() const { return sim_; }
    QPushButton *Botao_Nao() const { return nao_; }

  private:
    QPushButton *sim_;
    QPushButton *nao_;
};

// "Encerrar partida?"
class TForm3 : public Confirmacao {
    Q_OBJECT
  public:
    explicit TForm3(QWidget *parent = nullptr);

  private:
    void TForm3_SpeedButton1Click() { accept(); }
    void TForm3_SpeedButton2Click() { reject(); }
};

// "Fechar Simulador?"
class TForm4 : public Confirmacao {
    Q_OBJECT
  public:
    explicit TForm4(QWidget *parent = nullptr);

  private:
    void TForm4_Button1Click() { accept(); }
    void TForm4_Button2Click() { reject(); }
};

} // namespace zandova::janela
