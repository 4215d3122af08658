"""Runs Qt's moc through a cache, as ccache does for the compiler.

    moc_cache.py SOURCE_DIR BINARY_DIR MOC [moc arguments...]

CMake's AUTOMOC runs moc for every target in every fresh build folder, and
moc reads the Qt headers each time: over a second per test program. The
cache keeps moc's output and dependency file under a key made of moc itself,
its arguments and the input's content; an entry is used only while every file
the dependency file names is unchanged. Paths under the source and build
folders are stored relative to them, so a clone at another path finds the
same entries. Anything unexpected runs moc as it is.

The cache lives in $ZP_MOC_CACHE_DIR, else ~/.cache/zephrin-moc.
"""
import hashlib
import json
import os
import subprocess
import sys
import tempfile

SOURCE_MARK = "@SOURCE_DIR@"
BINARY_MARK = "@BINARY_DIR@"
MAX_ENTRIES = 20000


def digest(data):
    return hashlib.sha256(data).hexdigest()


def file_digest(path, memo={}):
    if path not in memo:
        try:
            with open(path, "rb") as f:
                memo[path] = digest(f.read())
        except OSError:
            memo[path] = None
    return memo[path]


class Paths:
    def __init__(self, source_dir, binary_dir):
        # The build folder usually lies inside the source folder: replace it first.
        self.pairs = [(os.path.realpath(binary_dir), BINARY_MARK), (os.path.realpath(source_dir), SOURCE_MARK)]

    def relative(self, text):
        for real, mark in self.pairs:
            text = text.replace(real, mark)
        return text

    def absolute(self, text):
        for real, mark in self.pairs:
            text = text.replace(mark, real)
        return text


def output_files(arguments):
    """moc's output, its dependency file and its type description, when asked for."""
    output = arguments[arguments.index("-o") + 1]
    dep_file = output + ".d" if "--output-dep-file" in arguments else None
    if "--dep-file-path" in arguments:
        dep_file = arguments[arguments.index("--dep-file-path") + 1]
    json_file = output + ".json" if "--output-json" in arguments else None
    return output, dep_file, json_file


def lookup_key(moc, arguments, outputs, paths):
    """moc, its arguments and the content of the files they name as input."""
    parts = [moc, str(os.stat(moc).st_mtime_ns)] + [paths.relative(a) for a in arguments]
    for argument in arguments:
        if argument not in outputs and os.path.isfile(argument):
            parts.append(file_digest(argument))
    return digest("\0".join(p or "" for p in parts).encode())


def dependencies(dep_text):
    """The files a make-style dependency file names after its first colon."""
    body = dep_text.split(":", 1)[1] if ":" in dep_text else ""
    names, current = [], ""
    for piece in body.replace("\\\n", " ").split(" "):
        if piece.endswith("\\"):
            current += piece[:-1] + " "
            continue
        current += piece
        if current.strip():
            names.append(current.strip())
        current = ""
    return names


def write_atomically(path, data):
    folder = os.path.dirname(path) or "."
    os.makedirs(folder, exist_ok=True)
    handle, temporary = tempfile.mkstemp(dir=folder)
    with os.fdopen(handle, "wb") as f:
        f.write(data)
    os.replace(temporary, path)


def read_entries(index):
    """The entries kept under one key; a missing or damaged file holds none."""
    try:
        with open(index) as f:
            entries = json.load(f)
    except (OSError, ValueError):
        return []
    wanted = {"deps": dict, "output": str, "dep_file": str, "json": str}
    if not isinstance(entries, list):
        return []
    return [e for e in entries
            if isinstance(e, dict) and all(isinstance(e.get(k), t) for k, t in wanted.items())
            and all(isinstance(n, str) and isinstance(h, str) for n, h in e["deps"].items())]


def restore(cache, key, output, dep_file, json_file, paths):
    for entry in read_entries(os.path.join(cache, key + ".json")):
        if all(file_digest(paths.absolute(name)) == sha for name, sha in entry["deps"].items()):
            if bool(entry.get("dep_file")) != bool(dep_file) or bool(entry.get("json")) != bool(json_file):
                continue
            write_atomically(output, paths.absolute(entry["output"]).encode())
            if dep_file:
                write_atomically(dep_file, paths.absolute(entry["dep_file"]).encode())
            if json_file:
                write_atomically(json_file, paths.absolute(entry["json"]).encode())
            return True
    return False


def read_text(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def store(cache, key, output, dep_file, json_file, paths):
    output_text = read_text(output)
    json_text = read_text(json_file) if json_file else ""
    dep_text = ""
    names = []
    if dep_file:
        with open(dep_file, encoding="utf-8") as f:
            dep_text = f.read()
        names = dependencies(dep_text)
    deps = {paths.relative(os.path.realpath(n)): file_digest(os.path.realpath(n)) for n in names}
    if any(sha is None for sha in deps.values()):
        return
    entry = {"deps": deps, "output": paths.relative(output_text), "dep_file": paths.relative(dep_text),
             "json": paths.relative(json_text)}
    index = os.path.join(cache, key + ".json")
    entries = [entry] + read_entries(index)[:3]
    write_atomically(index, json.dumps(entries).encode())


def prune(cache):
    names = [n for n in os.listdir(cache) if n.endswith(".json")]
    if len(names) <= MAX_ENTRIES:
        return
    names.sort(key=lambda n: os.stat(os.path.join(cache, n)).st_mtime)
    for name in names[: len(names) - MAX_ENTRIES // 2]:
        os.remove(os.path.join(cache, name))


def main():
    source_dir, binary_dir, moc = sys.argv[1:4]
    arguments = sys.argv[4:]
    try:
        output, dep_file, json_file = output_files(arguments)
    except (ValueError, IndexError):
        return subprocess.call([moc] + arguments)
    cache = os.environ.get("ZP_MOC_CACHE_DIR") or os.path.join(os.path.expanduser("~"), ".cache", "zephrin-moc")
    paths = Paths(source_dir, binary_dir)
    try:
        key = lookup_key(moc, arguments, {output, dep_file, json_file}, paths)
        if restore(cache, key, output, dep_file, json_file, paths):
            return 0
    except OSError:
        key = None
    result = subprocess.call([moc] + arguments)
    if result == 0 and key:
        try:
            os.makedirs(cache, exist_ok=True)
            store(cache, key, output, dep_file, json_file, paths)
            prune(cache)
        except (OSError, ValueError, UnicodeDecodeError):
            pass
    return result


if __name__ == "__main__":
    sys.exit(main())
