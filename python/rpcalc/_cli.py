"""The `rpcalc` command of a pip installation: runs the command-line tool
that setup.py built and bundled in rpcalc/bin/, beside a copy of the
library under the name the tool links to."""
import os
import subprocess
import sys
from pathlib import Path

BUNDLED = Path(__file__).resolve().parent / "bin"
TOOL = BUNDLED / ("rpcalc.exe" if sys.platform == "win32" else "rpcalc")
# Where the system's loader looks for the tool's library first.
SEARCH_PATH = {"win32": "PATH", "darwin": "DYLD_LIBRARY_PATH"}.get(sys.platform,
                                                                  "LD_LIBRARY_PATH")


def command(arguments):
    """(program, arguments, environment) that run the bundled tool."""
    environment = dict(os.environ)
    listed = environment.get(SEARCH_PATH)
    environment[SEARCH_PATH] = str(BUNDLED) + (os.pathsep + listed if listed else "")
    return str(TOOL), [str(TOOL), *arguments], environment


def main(arguments=None):
    arguments = sys.argv[1:] if arguments is None else list(arguments)
    if not TOOL.is_file():
        print(f"rpcalc: this installation has no command-line tool ({TOOL} is missing): the "
              "package was built without it (it needs nlohmann-json: apt install "
              "nlohmann-json3-dev, then pip install --no-build-isolation ./python again), or "
              "use the tool of a CMake build (build/<tree>/app/rpcalc)", file=sys.stderr)
        return 127
    program, argv, environment = command(arguments)
    sys.stdout.flush()
    if os.name == "posix":
        os.execve(program, argv, environment)
    return subprocess.call(argv, env=environment)


if __name__ == "__main__":
    sys.exit(main())
