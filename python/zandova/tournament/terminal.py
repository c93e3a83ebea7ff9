"""Texts that come from strategies and workers, made safe to show on the organiser's terminal.

A fault's cause, a library's message and a dying worker's standard error
hold whatever a strategy chose to print or to be called: escape sequences
there would be obeyed by the terminal (moving the cursor, rewriting what
was shown, setting the window's title, or worse on some terminals). So
every control character but newline and tab is shown as its code, `\\x1b`
for ESC, and so are the invisible marks that reverse the direction of the
text. The same goes into the text reports (the CSV files), which end on a
terminal too.
"""
import re

_CONTROLES = re.compile("[\x00-\x08\x0b-\x1f\x7f-\x9f\u200e\u200f\u202a-\u202e\u2066-\u2069]")


def _codigo(achado):
    ponto = ord(achado.group())
    return f"\\x{ponto:02x}" if ponto < 0x100 else f"\\u{ponto:04x}"


def Escapa(texto):
    """`texto` with its control characters written as codes: `\\x1b[2J` shows, it does not clear the screen."""
    return _CONTROLES.sub(_codigo, texto)
