"""Small policies for the environment tests, written for one observation (7, 5) or a batch
(N, 7, 5) alike: each robot drives at the ball. Headings are rounded to 1/64 of a half turn, so
that a last-bit difference between NumPy's loops for one array and for many cannot change an
action."""
import numpy as np


def Persegue(observacao, velocidade=0.8):
    observacao = np.asarray(observacao, dtype=np.float64)
    bola = observacao[..., 0:1, 0:2]
    robos = observacao[..., 1:4, 0:2]
    d = bola - robos
    rumo = np.arctan2(d[..., 1] * 450.0, d[..., 0] * 650.0) / np.pi
    rumo = np.round(rumo * 64.0) / 64.0
    return np.stack([rumo, np.full_like(rumo, velocidade)], axis=-1).astype(np.float32)


def Parada(observacao):
    return np.zeros(np.shape(observacao)[:-2] + (3, 2), dtype=np.float32)
