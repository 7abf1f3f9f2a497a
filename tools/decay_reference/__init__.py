"""Independent high-precision reference for the decay of a parent's tree.

Reads the committed built-in tables, builds each parent's decay tree from
them and solves it with mpmath at 50 or more significant digits, so that the
library's DECAY can be checked cell by cell against values that share only
the stored data with it.
"""
