"""Builders of the built-in data tables of rpcalc (python3 standard library only)."""
