"""python -m rpcalc: the bundled command-line tool, as the `rpcalc` command."""
import sys

from ._cli import main

sys.exit(main())
