// The pictures of the toolbar buttons, of the confirmations and the
// program's icon, drawn with QPainter (nothing is read from files).
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace zandova::janela {

// The picture of a toolbar button, by the button's name ("Botao_Iniciar",
// "FaltaE1"...). An unknown name gives an empty icon.
QIcon Figura_Botao(const QString &nome);
// The question picture of the two confirmations.
QPixmap Figura_Pergunta(int lado);
// The program's icon: a small field with the ball on the centre spot.
QIcon Icone_Programa();

} // namespace zandova::janela
