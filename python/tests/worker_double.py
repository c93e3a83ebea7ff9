#!/usr/bin/python3
"""Test double of zandova-tournament-worker, for the orchestration's tests only.

It speaks the worker's protocol (one JSON request a line on stdin, one
answer a line on stdout, until end of input) but plays no match: the answer
is computed from the request alone, so that every run, local or on a
cluster, gives the same results. The "libraries" it is given are small text
files of `key=value` lines, read for every match (which also shows that the
sandbox lets it read them):

  strength=N            N goals more for this team
  fault=crash|exit|hang this team faults at `fault_step` (default: a third
  fault_step=N          of the steps); hang answers after the call limit
  kill_worker=always    the worker dies (SIGKILL) when it plays this library
  kill_worker=once:PATH the same, the first time only (PATH marks that it did)
  stall=1               the worker never answers this match
  unloadable=1          the match cannot be played: an error answer
  delay_s=F             the answer comes F seconds late
  say=TEXT              TEXT goes to the worker's standard error when the
                        library is loaded, as a strategy's printing does
  swap_record=PATH      once the match file is written, a link to PATH
                        takes its place, as a hostile strategy could do;
                        swap_record=dir: a directory takes its place

A rules file holds `version = N`; anything else is an error answer. When the
request asks for a match file (`record`), a match without a fault writes one:
a JSON line of the libraries as the header would name them, the opening and
the score. When ZANDOVA_DOUBLE_LOG names a file, every request is appended
to it with the double's pid, so that tests can count what was asked of the
workers.
"""
import hashlib
import json
import os
import signal
import sys
import time

CAUSAS = {"crash": "crashed with SIGSEGV (Segmentation fault)", "exit": "called exit(0)"}


def le_biblioteca(caminho):
    with open(caminho, "rb") as arquivo:
        conteudo = arquivo.read()
    comportamento = {}
    for linha in conteudo.decode(errors="replace").splitlines():
        chave, _, valor = linha.partition("=")
        comportamento[chave.strip()] = valor.strip()
    return conteudo, comportamento


def versao_regras(caminho):
    if caminho is None:
        return 1
    with open(caminho, encoding="utf-8") as arquivo:
        for linha in arquivo:
            chave, _, valor = linha.partition("=")
            if chave.strip() == "version" and valor.strip().isdigit():
                return int(valor.strip())
    raise ValueError(f"{caminho}: no 'version = N' line")


def mata_se_pedido(comportamento):
    pedido = comportamento.get("kill_worker", "")
    if pedido == "always":
        os.kill(os.getpid(), signal.SIGKILL)
    if pedido.startswith("once:"):
        marca = pedido.removeprefix("once:")
        if not os.path.exists(marca):
            open(marca, "w").close()
            os.kill(os.getpid(), signal.SIGKILL)


def joga(pedido):
    inicio = time.monotonic()
    try:
        azul, comportamento_azul = le_biblioteca(pedido["blue"])
        amarela, comportamento_amarela = le_biblioteca(pedido["yellow"])
        versao = versao_regras(pedido["rules"])
    except (OSError, ValueError) as erro:
        return {"id": pedido["id"], "error": f"cannot load: {erro}"}
    for caminho, comportamento in ((pedido["blue"], comportamento_azul), (pedido["yellow"], comportamento_amarela)):
        if "say" in comportamento:
            sys.stderr.write(comportamento["say"] + "\n")
            sys.stderr.flush()
        if comportamento.get("unloadable"):
            return {"id": pedido["id"], "error": f"{caminho}: no Acoes_Robos in this library"}
        mata_se_pedido(comportamento)
        if comportamento.get("stall"):
            time.sleep(3600)
    time.sleep(float(comportamento_azul.get("delay_s", 0)) + float(comportamento_amarela.get("delay_s", 0)))

    passos = pedido["steps"]
    semente = b"|".join([azul, amarela, pedido["opening"].encode(), str(passos).encode()])
    resumo = hashlib.sha256(semente).digest()
    gols = [resumo[0] % 4 + int(comportamento_azul.get("strength", 0)),
            resumo[1] % 4 + int(comportamento_amarela.get("strength", 0))]
    chamadas = {"Bola_Presa": resumo[2] % 5, "PenaltiE1": resumo[3] % 2, "PenaltiE2": resumo[4] % 2,
                "Tiro_de_Meta_E1": resumo[5] % 3, "Tiro_de_Meta_E2": resumo[6] % 3}
    falta = None
    faltas = []
    for equipe, caminho, comportamento in (("blue", pedido["blue"], comportamento_azul),
                                           ("yellow", pedido["yellow"], comportamento_amarela)):
        if comportamento.get("fault"):
            passo = int(comportamento.get("fault_step", passos // 3))
            faltas.append((passo, equipe, caminho, comportamento["fault"]))
    if faltas:
        # Blue is called first in a step: on the same step its fault comes first.
        passo, equipe, caminho, tipo = min(faltas, key=lambda f: (f[0], f[1] != "blue"))
        if tipo == "hang":
            time.sleep(pedido["call_limit_ms"] / 1000.0)
            causa = f"no answer within {pedido['call_limit_ms']} ms"
        else:
            causa = CAUSAS[tipo]
        falta = {"team": equipe, "library": caminho, "step": passo, "cause": causa}
        gols = [g * passo // passos for g in gols]
        passos = passo
    resposta = {"id": pedido["id"], "score": gols, "steps": passos, "ruleset_version": versao, "calls": chamadas,
                "fault": falta, "duration_s": round(time.monotonic() - inicio, 6)}
    if "record" in pedido:
        resposta["record"] = None
        if falta is None:
            gravacao = pedido["record"]
            cabecalho = [gravacao.get("blue"), gravacao.get("yellow"), pedido["opening"], gols]
            with open(gravacao["path"], "w", encoding="utf-8") as arquivo:
                arquivo.write(json.dumps(cabecalho) + "\n")
            resposta["record"] = gravacao["path"]
            for comportamento in (comportamento_azul, comportamento_amarela):
                if "swap_record" in comportamento:
                    os.unlink(gravacao["path"])
                    if comportamento["swap_record"] == "dir":
                        os.mkdir(gravacao["path"])
                    else:
                        os.symlink(comportamento["swap_record"], gravacao["path"])
    return resposta


def main():
    registro = os.environ.get("ZANDOVA_DOUBLE_LOG")
    for linha in sys.stdin:
        if not linha.strip():
            continue
        pedido = json.loads(linha)
        if registro:
            with open(registro, "a", encoding="utf-8") as arquivo:
                arquivo.write(json.dumps({"pid": os.getpid(), "request": pedido}) + "\n")
        sys.stdout.write(json.dumps(joga(pedido)) + "\n")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
