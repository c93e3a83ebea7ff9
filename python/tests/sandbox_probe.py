#!/usr/bin/python3
"""Test fixture started in place of the worker: it reports what it can do where it runs.

It reads one JSON line naming what to try (files to read and to write,
paths to look for, directories to list, an address to connect to, memory
to allocate, memory to hold outside the address space: in /tmp, in memfds)
and answers with one JSON line of what happened.
"""
import errno
import json
import os
import resource
import socket
import sys


def tenta(acao):
    try:
        return acao()
    except OSError as erro:
        return f"error {type(erro).__name__}"
    except MemoryError:
        return "error MemoryError"


def escreve(caminho):
    with open(caminho, "w", encoding="utf-8") as arquivo:
        arquivo.write("escrito pela sonda\n")
    return "written"


def le(caminho):
    with open(caminho, encoding="utf-8") as arquivo:
        return arquivo.read()


def conecta(endereco):
    with socket.create_connection(tuple(endereco), timeout=2):
        return "connected"


def aloca(mib):
    bloco = bytearray(mib << 20)
    return f"allocated {len(bloco) >> 20} MiB"


def tenta_errno(acao):
    """The action's result, or the name of the error that stopped it (ENOSPC, EFBIG...)."""
    try:
        return acao()
    except OSError as erro:
        return f"error {errno.errorcode.get(erro.errno, type(erro).__name__)}"


def escreve_mib(descritor, mib):
    bloco = b"z" * (1 << 20)
    for _ in range(mib):
        os.write(descritor, bloco)
    return f"held {mib} MiB"


def enche_tmp(mib):
    descritor = os.open("/tmp/cheio", os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    try:
        return escreve_mib(descritor, mib)
    finally:
        os.close(descritor)


def memfd_escrito(mib):
    return escreve_mib(os.memfd_create("sonda"), mib)


def memfd_truncado(mib):
    os.ftruncate(os.memfd_create("sonda"), mib << 20)
    return f"held {mib} MiB"


def memfds(quantos):
    # Each kept open: what a strategy would do to multiply them.
    descritores = [os.memfd_create(f"sonda-{n}") for n in range(quantos)]
    return f"held {len(descritores)} memfds"


RETENCOES = {"tmp_mib": enche_tmp, "memfd_write_mib": memfd_escrito, "memfd_truncate_mib": memfd_truncado,
             "memfds": memfds}


def capacidades():
    with open("/proc/self/status", encoding="utf-8") as arquivo:
        for linha in arquivo:
            if linha.startswith("CapEff:"):
                return linha.split()[1]
    return None


def main():
    pedido = json.loads(sys.stdin.readline())
    if "hold" in pedido:
        acao, quanto = pedido["hold"]
        sys.stdout.write(json.dumps({"hold": tenta_errno(lambda: RETENCOES[acao](quanto))}) + "\n")
        return
    relatorio = {
        "read": {caminho: tenta(lambda c=caminho: le(c)) for caminho in pedido["read"]},
        "write": {caminho: tenta(lambda c=caminho: escreve(c)) for caminho in pedido["write"]},
        "exists": {caminho: os.path.exists(caminho) for caminho in pedido["exists"]},
        "list": {caminho: tenta(lambda c=caminho: sorted(os.listdir(c))) for caminho in pedido["list"]},
        "connect": tenta(lambda: conecta(pedido["connect"])),
        "interfaces": sorted(nome for _, nome in socket.if_nameindex()),
        "allocate": tenta(lambda: aloca(pedido["allocate_mib"])),
        "limits": {
            "as": resource.getrlimit(resource.RLIMIT_AS)[0],
            "nproc": resource.getrlimit(resource.RLIMIT_NPROC)[0],
            "cpu": resource.getrlimit(resource.RLIMIT_CPU)[0],
            "fsize": resource.getrlimit(resource.RLIMIT_FSIZE)[0],
            "nofile": resource.getrlimit(resource.RLIMIT_NOFILE)[0],
        },
        "capabilities": capacidades(),
        "environment": sorted(os.environ),
        "tmp": sorted(os.listdir("/tmp")),
    }
    sys.stdout.write(json.dumps(relatorio) + "\n")


if __name__ == "__main__":
    main()
