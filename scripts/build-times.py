#!/usr/bin/env python3
"""Where a build's time went, from its ninja log: per target the summed
compile time of its objects and the time of its link (or archive), largest
first, and the totals by kind of step.
    scripts/build-times.py build/test/.ninja_log [top N, default 25]
Times are each step's own wall time; with several jobs at once they add up to
more than the build's wall time, roughly to its CPU time."""
import re
import sys
from collections import defaultdict


def read_steps(path):
    steps = {}
    with open(path) as log:
        for line in log:
            if line.startswith("#"):
                continue
            start, end, _, output, _ = line.rstrip("\n").split("\t")
            steps[output] = (int(end) - int(start)) / 1000.0  # a rebuilt output keeps its last time
    return steps


def classify(output):
    """(target, kind) of one ninja output."""
    m = re.search(r"CMakeFiles/([^/]+)\.dir/", output)
    if m:
        return m.group(1), "compile" if output.endswith(".o") else "other"
    m = re.search(r"([^/]+)_autogen/", output)
    if m:
        return m.group(1), "moc"
    name = output.rsplit("/", 1)[-1]
    if name.endswith(".a"):
        return re.sub(r"^lib|\.a$", "", name), "archive"
    if output.startswith(("bin/", "testbin/")) or ".so" in name:
        return re.sub(r"^lib|\.so.*$", "", name), "link"
    return name, "other"


def main():
    steps = read_steps(sys.argv[1])
    top = int(sys.argv[2]) if len(sys.argv) > 2 else 25
    per_target = defaultdict(lambda: defaultdict(float))
    objects = defaultdict(int)
    by_kind = defaultdict(float)
    for output, seconds in steps.items():
        target, kind = classify(output)
        area = "tests" if output.startswith(("tests/", "testbin/")) else "project"
        per_target[target][kind] += seconds
        by_kind[(area, kind)] += seconds
        objects[target] += kind == "compile"

    total = sum(by_kind.values())
    print("| target | objects | compile s | link s | share |")
    print("|---|---:|---:|---:|---:|")
    ranked = sorted(per_target.items(), key=lambda item: -sum(item[1].values()))
    for target, kinds in ranked[:top]:
        link = kinds["link"] + kinds["archive"]
        print(f"| {target} | {objects[target]} | {kinds['compile']:.0f} | {link:.0f} | "
              f"{100 * sum(kinds.values()) / total:.1f}% |")
    rest = ranked[top:]
    if rest:
        compile_rest = sum(k["compile"] for _, k in rest)
        link_rest = sum(k["link"] + k["archive"] for _, k in rest)
        share = 100 * sum(sum(k.values()) for _, k in rest) / total
        print(f"| {len(rest)} others | {sum(objects[t] for t, _ in rest)} | {compile_rest:.0f} | {link_rest:.0f} | {share:.1f}% |")
    print()
    print("| step | s | share |")
    print("|---|---:|---:|")
    for (area, kind), seconds in sorted(by_kind.items(), key=lambda item: -item[1]):
        print(f"| {area} {kind} | {seconds:.0f} | {100 * seconds / total:.1f}% |")
    print(f"| all steps | {total:.0f} | |")


if __name__ == "__main__":
    main()
