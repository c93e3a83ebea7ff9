#!/usr/bin/python3
"""Test fixture started in place of the worker: it reports what it can do where it runs.

It reads one JSON line naming what to try (files to read and to write,
paths to look for, directories to list, an address to connect to, memory
to allocate) and answers with one JSON line of what happened.
"""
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


def capacidades():
    with open("/proc/self/status", encoding="utf-8") as arquivo:
        for linha in arquivo:
            if linha.startswith("CapEff:"):
                return linha.split()[1]
    return None


def main():
    pedido = json.loads(sys.stdin.readline())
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
        },
        "capabilities": capacidades(),
        "environment": sorted(os.environ),
        "tmp": sorted(os.listdir("/tmp")),
    }
    sys.stdout.write(json.dumps(relatorio) + "\n")


if __name__ == "__main__":
    main()
