#!/usr/bin/env python3
"""Checks the Authenticode signatures of signed Windows files.

    check-windows-signatures.py [--ca ROOT.crt] FILE...

Each FILE (an EXE, DLL or MSI; "ARCHIVE.zip::MEMBER" names a file inside a
zip archive) must verify with osslsigncode, its chain ending at ROOT (the
throwaway root of scripts/sign-windows.sh; default: the system's roots) and,
with --ca, carry a time stamp that verifies under the same root. A copy with
one changed byte in what the signature covers (the program's first
instruction, or the MSI's product name) must fail to verify.

Prints one line per check and exits with 1 when any fails.
Needs osslsigncode, pefile (python3-pefile) and, for MSI files, msiinfo (msitools).
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

import pefile


def verify(path, ca):
    command = ["osslsigncode", "verify"]
    if ca:
        command += ["-CAfile", ca, "-TSA-CAfile", ca]
    command += ["-in", path]
    result = subprocess.run(command, capture_output=True, text=True, check=False)
    return result.returncode, result.stdout + result.stderr


def program_entry_offset(path):
    pe = pefile.PE(path, fast_load=True)
    return pe.get_offset_from_rva(pe.OPTIONAL_HEADER.AddressOfEntryPoint)


def msi_product_name_offset(path):
    properties = subprocess.run(["msiinfo", "export", path, "Property"], capture_output=True, text=True,
                                check=True).stdout
    for line in properties.splitlines():
        name, _, value = line.partition("\t")
        if name == "ProductName" and value:
            with open(path, "rb") as file:
                offset = file.read().find(value.encode("utf-8"))
            if offset >= 0:
                return offset
    raise ValueError("no product name found in the package")


def tamper_offset(path):
    with open(path, "rb") as file:
        magic = file.read(8)
    if magic.startswith(b"MZ"):
        return program_entry_offset(path)
    if magic == bytes.fromhex("d0cf11e0a1b11ae1"):
        return msi_product_name_offset(path)
    raise ValueError("neither a PE file nor an MSI package")


def check(path, name, ca, work):
    problems = []
    status, output = verify(path, ca)
    if status != 0 or "Signature verification: ok" not in output:
        return [f"does not verify:\n{output}"]
    if ca and "Timestamp Server Signature verification: ok" not in output:
        problems.append(f"carries no time stamp that verifies:\n{output}")

    tampered = os.path.join(work, "tampered-" + os.path.basename(name))
    shutil.copyfile(path, tampered)
    offset = tamper_offset(tampered)
    with open(tampered, "r+b") as file:
        file.seek(offset)
        byte = file.read(1)
        file.seek(offset)
        file.write(bytes([byte[0] ^ 0xFF]))
    status, output = verify(tampered, ca)
    if status == 0 or "MISMATCH" not in output:
        problems.append(f"still verifies with byte {offset:#x} changed:\n{output}")
    return problems


def extracted(spec, work):
    """The path of FILE, or of ARCHIVE.zip::MEMBER extracted into work."""
    if "::" not in spec:
        return spec
    archive, member = spec.split("::", 1)
    target = os.path.join(work, "extracted")
    with zipfile.ZipFile(archive) as zipped:
        return zipped.extract(member, target)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ca", help="the only trusted root (PEM)")
    parser.add_argument("files", nargs="+")
    arguments = parser.parse_args()

    failed = False
    with tempfile.TemporaryDirectory() as work:
        for spec in arguments.files:
            try:
                problems = check(extracted(spec, work), spec, arguments.ca, work)
            except (OSError, KeyError, ValueError, subprocess.CalledProcessError, pefile.PEFormatError) as error:
                problems = [f"cannot be checked: {error}"]
            for problem in problems:
                print(f"{spec}: {problem}")
            if not problems:
                print(f"{spec}: signature verifies, a changed byte does not")
            failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
