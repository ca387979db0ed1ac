#!/usr/bin/env python3
"""Writes each demo customer's password hash beside its password in server/demo/customers.json.

The shop keeps passwords only as salted PBKDF2-HMAC-SHA256 hashes; hashing the demo customers'
passwords at every start was over a third of the shop's start. The shop takes a stored
"PasswordHash" when it was made with the shop's own iteration count, and hashes "Password"
otherwise (the tests' shops use fewer iterations). Run this after changing a demo password.
The file is edited line by line so that its hand-made layout stays.
"""
import hashlib
import json
import os
import re
import sys

ITERATIONS = 100000  # the shop's passwordHashIterations by default (server/shop/ServerOptions.h)
PATH = os.path.join(os.path.dirname(__file__), "..", "server", "demo", "customers.json")


def hash_password(password: str) -> str:
    salt = os.urandom(16)
    digest = hashlib.pbkdf2_hmac("sha256", password.encode("utf-8"), salt, ITERATIONS)
    return f"pbkdf2-sha256${ITERATIONS}${salt.hex()}${digest.hex()}"


def main() -> int:
    with open(PATH, encoding="utf-8") as f:
        lines = f.read().split("\n")
    out = []
    password_line = re.compile(r'^(\s*)"Password":\s*("(?:[^"\\]|\\.)*")\s*,\s*$')
    for line in lines:
        if re.match(r'^\s*"PasswordHash":', line):
            continue  # written afresh below its password
        out.append(line)
        match = password_line.match(line)
        if match:
            indent, quoted = match.groups()
            out.append(f'{indent}"PasswordHash": "{hash_password(json.loads(quoted))}",')
    text = "\n".join(out)
    customers = json.loads(text)
    missing = [c.get("Phone") for c in customers if "Password" in c and "PasswordHash" not in c]
    if missing:
        print(f"no hash written for {missing}: put each \"Password\" on a line of its own, followed by a comma",
              file=sys.stderr)
        return 1
    with open(PATH, "w", encoding="utf-8") as f:
        f.write(text)
    print(f"{len(customers)} customers' password hashes written ({ITERATIONS} iterations)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
