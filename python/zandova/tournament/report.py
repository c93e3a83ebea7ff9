"""The tournament's report: text for the terminal, CSV files and a self-contained HTML page.

Faults' causes and libraries' names come from the strategies: every text is
shown with its control characters escaped (see `terminal`). The files are
written whole under a fresh name and renamed into place (see `safe_files`):
a link left where a report goes is replaced, not written through.
"""
import csv
import html
import io
import os

from zandova.tournament.results import AMBAS
from zandova.tournament.safe_files import Substitui
from zandova.tournament.terminal import Escapa

_FALTAS_NO_TERMINAL = 20


def Arquivos_Relatorio(caminho_resultados, pasta=None):
    """The report files' paths: beside the results file, or in `pasta`, named after the results file."""
    base = os.path.splitext(os.path.basename(caminho_resultados))[0] or "tournament"
    pasta = pasta if pasta is not None else os.path.dirname(os.path.abspath(caminho_resultados))
    return {
        "standings": os.path.join(pasta, f"{base}-standings.csv"),
        "crosstable": os.path.join(pasta, f"{base}-crosstable.csv"),
        "faults": os.path.join(pasta, f"{base}-faults.csv"),
        "html": os.path.join(pasta, f"{base}.html"),
    }


def _saldo(valor):
    return f"{valor:+d}" if valor else "0"


def _avaliada(linha):
    """Whether the library has a rating: double forfeits, left out of the ratings, do not give one."""
    return linha.avaliacao.jogos > 0


def _avaliacao(linha):
    if not _avaliada(linha):
        return "-", ""
    a = linha.avaliacao
    return f"{a.elo:.0f}", f"{a.baixo:.0f}..{a.alto:.0f}"


def _descricao_falta(jogo):
    partida, falta = jogo.partida, jogo.registro["fault"]
    if jogo.wo == AMBAS:
        return (
            f"{partida.azul.nome} (blue) and {partida.amarela.nome} (yellow), {partida.abertura}: "
            f"both forfeit: {falta['cause']}"
        )
    culpada, outra = (partida.azul, partida.amarela) if jogo.wo == "blue" else (partida.amarela, partida.azul)
    # A refused placement's message has lines of detail below the rules' own.
    causa = falta["cause"].replace("\n", "\n    ")
    return (
        f"{culpada.nome} ({jogo.wo}) against {outra.nome}, {partida.abertura}, "
        f"step {falta['step']}: {causa}"
    )


def Texto(resumo):
    """Standings, cross-table and faults as text for the terminal."""
    largura = max([len("Library")] + [len(l.biblioteca.nome) for l in resumo.linhas])
    saida = [f"Standings: {resumo.jogadas} of {resumo.total} matches played, {len(resumo.faltas)} lost by forfeit", ""]
    cabecalho = (
        f"{'#':>3}  {'Library':<{largura}}  {'MP':>4} {'Pts':>5} {'W':>4} {'D':>4} {'L':>4} "
        f"{'GF':>5} {'GA':>5} {'GD':>5} {'Fft':>4}  {'Rating':>6}  95% CI"
    )
    saida.append(cabecalho)
    for posicao, linha in enumerate(resumo.linhas, start=1):
        elo, intervalo = _avaliacao(linha)
        saida.append(
            f"{posicao:>3}  {linha.biblioteca.nome:<{largura}}  {linha.jogos:>4} {linha.pontos:>5} "
            f"{linha.vitorias:>4} {linha.empates:>4} {linha.derrotas:>4} {linha.gols_pro:>5} "
            f"{linha.gols_contra:>5} {_saldo(linha.saldo):>5} {linha.wos:>4}  {elo:>6}  {intervalo}"
        )
    saida += ["", "Points of each library (row) against each other one (column): 3 a win, 1 a draw", ""]
    numeros = [str(n) for n in range(1, len(resumo.linhas) + 1)]
    celula = max(4, max(len(n) for n in numeros))
    saida.append(f"{'':>3}  {'':<{largura}}" + "".join(f" {n:>{celula}}" for n in numeros))
    for posicao, linha in enumerate(resumo.linhas, start=1):
        celulas = []
        for outra in resumo.linhas:
            confronto = resumo.cruzada.get((linha.biblioteca.sha256, outra.biblioteca.sha256))
            if outra is linha:
                celulas.append("-")
            else:
                celulas.append(str(confronto.pontos) if confronto else ".")
        saida.append(f"{posicao:>3}  {linha.biblioteca.nome:<{largura}}" + "".join(f" {c:>{celula}}" for c in celulas))
    if resumo.faltas:
        saida += ["", f"Faults ({len(resumo.faltas)}):"]
        saida += ["  " + _descricao_falta(jogo) for jogo in resumo.faltas[:_FALTAS_NO_TERMINAL]]
        if len(resumo.faltas) > _FALTAS_NO_TERMINAL:
            saida.append(f"  ... and {len(resumo.faltas) - _FALTAS_NO_TERMINAL} more in the faults CSV file")
    return Escapa("\n".join(saida) + "\n")


def _escreve_csv(caminho, linhas):
    texto = io.StringIO(newline="")
    csv.writer(texto).writerows([[Escapa(c) if isinstance(c, str) else c for c in linha] for linha in linhas])
    Substitui(caminho, texto.getvalue().encode("utf-8"))


def Escreve_Csv(resumo, arquivos):
    classificacao = [
        [
            "rank", "library", "path", "sha256", "matches", "points", "wins", "draws", "losses",
            "goals_for", "goals_against", "goal_difference", "forfeits", "rating", "rating_low", "rating_high",
        ]
    ]
    for posicao, linha in enumerate(resumo.linhas, start=1):
        a = linha.avaliacao
        avaliacao = [f"{a.elo:.1f}", f"{a.baixo:.1f}", f"{a.alto:.1f}"] if _avaliada(linha) else ["", "", ""]
        classificacao.append(
            [
                posicao, linha.biblioteca.nome, linha.biblioteca.caminho, linha.biblioteca.sha256,
                linha.jogos, linha.pontos, linha.vitorias, linha.empates, linha.derrotas,
                linha.gols_pro, linha.gols_contra, linha.saldo, linha.wos, *avaliacao,
            ]
        )
    _escreve_csv(arquivos["standings"], classificacao)
    cruzada = [["points of row against column"] + [l.biblioteca.nome for l in resumo.linhas]]
    for linha in resumo.linhas:
        celulas = []
        for outra in resumo.linhas:
            confronto = resumo.cruzada.get((linha.biblioteca.sha256, outra.biblioteca.sha256))
            celulas.append(confronto.pontos if confronto else "")
        cruzada.append([linha.biblioteca.nome] + celulas)
    _escreve_csv(arquivos["crosstable"], cruzada)
    faltas = [["blue", "yellow", "opening", "forfeit", "library", "step", "cause", "raw_score"]]
    for jogo in resumo.faltas:
        falta, bruto = jogo.registro["fault"], jogo.registro["raw_score"]
        faltas.append(
            [
                jogo.partida.azul.caminho, jogo.partida.amarela.caminho, jogo.partida.abertura, jogo.wo,
                falta.get("library") or "", "" if falta.get("step") is None else falta["step"], falta["cause"],
                f"{bruto[0]}-{bruto[1]}" if bruto else "",
            ]
        )
    _escreve_csv(arquivos["faults"], faltas)


_ESTILO = """
body { font-family: system-ui, sans-serif; margin: 2em; color: #222; }
h1 { font-size: 1.5em; } h2 { font-size: 1.2em; margin-top: 2em; }
table { border-collapse: collapse; }
th, td { padding: 0.25em 0.6em; border-bottom: 1px solid #ddd; }
td.n, th.n { text-align: right; font-variant-numeric: tabular-nums; }
th { background: #f1f1f1; }
dl { display: grid; grid-template-columns: max-content auto; gap: 0.2em 1em; }
dt { font-weight: bold; }
.ci { position: relative; width: 12em; height: 0.8em; background: #f4f4f4; }
.ci span { position: absolute; top: 0; height: 100%; background: #7a9cc6; }
.ci i { position: absolute; top: -0.15em; width: 2px; height: 1.1em; background: #203a60; }
td.x { text-align: center; min-width: 3.2em; }
small { color: #666; }
"""


def _cor(fracao):
    # From red (no points) through pale yellow to green (every point).
    return f"hsl({int(120 * fracao)}, 60%, 80%)"


def Escreve_Html(resumo, caminho, ajustes, erros):
    """The page: settings, standings with ratings, cross-table, faults, and the matches left unplayed."""
    e = html.escape
    corpo = ["<h1>Zandova tournament</h1>", "<dl>"]
    for rotulo, valor in ajustes:
        corpo.append(f"<dt>{e(rotulo)}</dt><dd>{e(str(valor))}</dd>")
    corpo.append(f"<dt>Matches</dt><dd>{resumo.jogadas} of {resumo.total} played</dd></dl>")

    avaliadas = [l.avaliacao for l in resumo.linhas if _avaliada(l)]
    menor = min([a.baixo for a in avaliadas], default=1400.0)
    maior = max([a.alto for a in avaliadas], default=1600.0)
    extensao = max(maior - menor, 1.0)
    corpo.append("<h2>Standings</h2><table><tr><th class=n>#</th><th>Library</th>")
    for titulo in ("Matches", "Points", "W", "D", "L", "GF", "GA", "GD", "Forfeits", "Rating", "95 % CI"):
        corpo.append(f"<th class=n>{titulo}</th>")
    corpo.append("<th>Rating and its interval</th></tr>")
    for posicao, linha in enumerate(resumo.linhas, start=1):
        elo, intervalo = _avaliacao(linha)
        barra = ""
        if _avaliada(linha):
            a = linha.avaliacao
            inicio = 100 * (a.baixo - menor) / extensao
            largura = 100 * (a.alto - a.baixo) / extensao
            centro = 100 * (a.elo - menor) / extensao
            barra = (
                f'<div class=ci><span style="left:{inicio:.1f}%;width:{largura:.1f}%"></span>'
                f'<i style="left:{centro:.1f}%"></i></div>'
            )
        numeros = (
            linha.jogos, linha.pontos, linha.vitorias, linha.empates, linha.derrotas,
            linha.gols_pro, linha.gols_contra, _saldo(linha.saldo), linha.wos, elo, intervalo,
        )
        corpo.append(
            f"<tr><td class=n>{posicao}</td><td title=\"{e(linha.biblioteca.caminho)}\">{e(linha.biblioteca.nome)}</td>"
            + "".join(f"<td class=n>{e(str(n))}</td>" for n in numeros)
            + f"<td>{barra}</td></tr>"
        )
    corpo.append("</table>")
    corpo.append(
        "<p><small>Ratings: Bradley-Terry by maximum likelihood (a draw is half a win each way, "
        "a weak prior of 400 points keeps unbeaten libraries finite), 1500 at the mean, "
        "400 points for odds of 10 to 1; the interval is 95 % from the Fisher information. "
        "Double forfeits are left out of the ratings.</small></p>"
    )

    corpo.append("<h2>Cross-table</h2><p><small>Points of the row's library against the column's "
                 "(3 a win, 1 a draw), and the goals for and against.</small></p><table><tr><th></th>")
    corpo += [f"<th class=x title=\"{e(l.biblioteca.nome)}\">{n}</th>" for n, l in enumerate(resumo.linhas, start=1)]
    corpo.append("</tr>")
    for posicao, linha in enumerate(resumo.linhas, start=1):
        corpo.append(f"<tr><th>{posicao}. {e(linha.biblioteca.nome)}</th>")
        for outra in resumo.linhas:
            confronto = resumo.cruzada.get((linha.biblioteca.sha256, outra.biblioteca.sha256))
            if outra is linha or confronto is None:
                corpo.append(f"<td class=x>{'&mdash;' if outra is linha else ''}</td>")
                continue
            fracao = confronto.pontos / (3 * confronto.jogos)
            corpo.append(
                f"<td class=x style=\"background:{_cor(fracao)}\">{confronto.pontos}"
                f"<br><small>{confronto.gols_pro}:{confronto.gols_contra}</small></td>"
            )
        corpo.append("</tr>")
    corpo.append("</table>")

    corpo.append(f"<h2>Faults ({len(resumo.faltas)})</h2>")
    if resumo.faltas:
        corpo.append("<table><tr><th>Forfeits</th><th>Blue</th><th>Yellow</th><th>Opening</th>"
                     "<th class=n>Step</th><th>Cause</th></tr>")
        for jogo in resumo.faltas:
            falta = jogo.registro["fault"]
            passo = "" if falta.get("step") is None else falta["step"]
            corpo.append(
                f"<tr><td>{e(jogo.wo)}</td><td>{e(jogo.partida.azul.nome)}</td><td>{e(jogo.partida.amarela.nome)}</td>"
                f"<td>{e(jogo.partida.abertura)}</td><td class=n>{passo}</td><td>{e(falta['cause'])}</td></tr>"
            )
        corpo.append("</table>")
    else:
        corpo.append("<p>None.</p>")
    if erros:
        corpo.append(f"<h2>Matches that could not be played in the last run ({sum(erros.values())})</h2><ul>")
        corpo += [f"<li>{vezes} &times; {e(texto)}</li>" for texto, vezes in sorted(erros.items())]
        corpo.append("</ul>")
    pagina = (
        "<!DOCTYPE html>\n<html lang=en><head><meta charset=utf-8><title>Zandova tournament</title>"
        f"<style>{_ESTILO}</style></head><body>\n" + "\n".join(corpo) + "\n</body></html>\n"
    )
    Substitui(caminho, Escapa(pagina).encode("utf-8"))
