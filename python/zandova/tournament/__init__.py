"""Tournaments of Zandova strategy libraries.

The matches are played by the `zandova-tournament-worker` program, one
request line and one answer line per match (see `protocol`); this package
draws the schedule, feeds the matches to a pool of workers (local, in a
sandbox, or on a Dask cluster), records every result as soon as it ends and
computes the standings, the ratings and the cross-table.
"""
