"""Files the tool writes appear whole or not at all: each regular file is
written beside its target and renamed into place once every output is
complete; a failing command leaves every regular file as it was."""
import os
import resource
import stat
import subprocess
import threading

import pytest

ATTEN_1000 = ["atten", "lead", "--from", "1keV", "--to", "20MeV", "--points", "1000"]
DECAY_CO60 = ["decay", "Co-60", "--mass", "1g", "--to", "10y"]
OLD = b"<old file/>\n"


def run(binary, cwd, words, file_size_limit=None):
    def limit():
        resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))
    completed = subprocess.run([binary, *words], capture_output=True, cwd=cwd, timeout=120,
                               preexec_fn=limit if file_size_limit is not None else None)
    return completed.returncode, completed.stdout.decode(), completed.stderr.decode()


def names(folder):
    return sorted(os.listdir(folder))


@pytest.mark.parametrize("existing", [False, True])
def test_a_file_size_limit_leaves_no_cut_file(binary, tmp_path, existing):
    # The chart of 1000 points is far above 1 KiB.
    if existing:
        (tmp_path / "out.svg").write_bytes(OLD)
    status, out, err = run(binary, tmp_path, [*ATTEN_1000, "--svg", "out.svg"],
                           file_size_limit=1024)
    assert status == 2
    assert "cannot write 'out.svg'" in err and "File too large" in err
    assert out == ""
    if existing:
        assert (tmp_path / "out.svg").read_bytes() == OLD
        assert names(tmp_path) == ["out.svg"]
    else:
        assert names(tmp_path) == []


def test_an_unwritable_second_output_leaves_the_first_unchanged(binary, tmp_path):
    (tmp_path / "a.svg").write_bytes(OLD)
    status, out, err = run(binary, tmp_path,
                           [*DECAY_CO60, "--svg", "a.svg", "--spectrum-svg", "/dev/full"])
    assert status == 2
    assert "cannot write '/dev/full'" in err
    assert out == ""
    assert (tmp_path / "a.svg").read_bytes() == OLD
    assert names(tmp_path) == ["a.svg"]  # no temporary file left behind
    # The device is written to, never replaced (the tests may run as root).
    assert stat.S_ISCHR(os.stat("/dev/full").st_mode)


def test_a_missing_folder_for_the_second_output_creates_no_first(binary, tmp_path):
    status, _, err = run(binary, tmp_path,
                         [*DECAY_CO60, "--svg", "a.svg", "--spectrum-svg", "no/such/b.svg"])
    assert status == 2
    assert "cannot write 'no/such/b.svg'" in err
    assert names(tmp_path) == []


def test_outputs_replace_existing_files_whole(binary, tmp_path):
    (tmp_path / "a.svg").write_bytes(OLD)
    os.chmod(tmp_path / "a.svg", 0o640)
    status, _, err = run(binary, tmp_path,
                         [*DECAY_CO60, "--svg", "a.svg", "--spectrum-svg", "b.svg"])
    assert status == 0, err
    assert names(tmp_path) == ["a.svg", "b.svg"]
    for name in ("a.svg", "b.svg"):
        text = (tmp_path / name).read_text()
        assert text.startswith("<svg") or text.startswith("<?xml")
        assert text.rstrip().endswith("</svg>")
    # An existing file keeps its permissions; a new one gets those of the umask.
    assert stat.S_IMODE(os.stat(tmp_path / "a.svg").st_mode) == 0o640
    mask = os.umask(0)
    os.umask(mask)
    assert stat.S_IMODE(os.stat(tmp_path / "b.svg").st_mode) == 0o666 & ~mask


def test_a_symbolic_link_keeps_pointing_at_the_written_file(binary, tmp_path):
    (tmp_path / "real.svg").write_bytes(OLD)
    os.symlink("real.svg", tmp_path / "link.svg")
    status, _, err = run(binary, tmp_path, ["lines", "Co-60", "--svg", "link.svg"])
    assert status == 0, err
    assert os.path.islink(tmp_path / "link.svg")
    assert (tmp_path / "real.svg").read_text().rstrip().endswith("</svg>")


def test_a_fifo_is_written_directly(binary, tmp_path):
    fifo = tmp_path / "fifo.svg"
    os.mkfifo(fifo)
    received = []
    reader = threading.Thread(target=lambda: received.append(fifo.read_bytes()))
    reader.start()
    status, _, err = run(binary, tmp_path, ["lines", "Co-60", "--svg", "fifo.svg"])
    reader.join(timeout=60)
    assert status == 0, err
    assert stat.S_ISFIFO(os.stat(fifo).st_mode)
    assert received and received[0].rstrip().endswith(b"</svg>")


def test_a_folder_as_target_is_refused(binary, tmp_path):
    (tmp_path / "dir.svg").mkdir()
    status, _, err = run(binary, tmp_path, ["lines", "Co-60", "--svg", "dir.svg"])
    assert status == 2
    assert "cannot write 'dir.svg'" in err
    assert names(tmp_path) == ["dir.svg"]


def test_a_failing_standard_output_is_reported(binary, tmp_path):
    with open("/dev/full", "w") as full:
        completed = subprocess.run([binary, "info", "Co-60"], stdout=full,
                                   stderr=subprocess.PIPE, cwd=tmp_path, timeout=60)
    assert completed.returncode == 2
    assert b"standard output" in completed.stderr


@pytest.mark.parametrize("words", [
    ["atten", "lead", "662keV", "--svg", ""],
    ["lines", "Co-60", "--svg", ""],
    [*DECAY_CO60, "--svg", ""],
    [*DECAY_CO60, "--spectrum", "--spectrum-svg", ""],
    [*DECAY_CO60, "--spectrum-svg", ""],
    [*DECAY_CO60, "--svg", "a.svg", "--spectrum-svg="],
])
def test_every_output_option_refuses_an_empty_name(binary, tmp_path, words):
    """A file asked for and not written would pass for success: an empty
    name is a usage error naming its option, and nothing is written."""
    status, out, err = run(binary, tmp_path, words)
    assert status == 2
    option = "--spectrum-svg" if any(w.startswith("--spectrum-svg") for w in words) else "--svg"
    assert f"{option} needs a file name" in err
    assert out == ""
    assert names(tmp_path) == []
