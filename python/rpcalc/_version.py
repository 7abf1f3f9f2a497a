"""The package's version: the version of the rpcalc project it is built
with (project() in the top CMakeLists.txt)."""
__version__ = "2.0.0"
