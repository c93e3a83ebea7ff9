"""`python3 -m zandova.tournament`: the same program as the `zandova-tournament` launcher."""
import sys

from zandova.tournament.cli import main

sys.exit(main(sys.argv[1:]))
