"""Zandova, the micro-robot soccer simulator, from Python.

`zandova.tournament` plays tournaments of strategy libraries through the
`zandova-tournament-worker` program.
"""
