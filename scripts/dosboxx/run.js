// node run.js DIR MACHINE CPUTYPE [TIMEOUT]: runs DIR/RUN.BAT in a headless
// DOSBox-X (the WebAssembly build of the emulators package) of machine type
// MACHINE with processor CPUTYPE, DIR standing in as drive C:.  When the
// batch file has ended, drive C: is copied back into DIR: the files DOS
// made or changed are written, those it deleted or renamed are removed.
// The emulator's messages and console text go to DIR/dosboxx.log.  make run
// and the DOSBox-X tests run DOSBox-X through here, with this one
// configuration.
//
// An unknown machine type or processor ends it with status 64 (DOSBox-X
// itself would take the default for it without a word), a folder without
// RUN.BAT with 66, an emulator that stops before the batch file has ended
// with 70, one that has not ended in TIMEOUT seconds (120 unless given)
// with 124; each with one line on stderr.
//
// C:\SAVEEL.BAT is there for the batch file as in the DOSBox runner
// (scripts/save_errorlevel.sh), and is not copied back.
//
// The emulator hands control back to JavaScript (an Asyncify unwind of the
// whole C++ stack) at its sleep calls.  Asyncify can only unwind and rewind
// functions that it instrumented, and DOSBox-X runs real-mode code nested
// inside its own handlers (the console device writing through int 10h, the
// files closed when a program exits), reached through calls it did not
// instrument: a sleep there resumes into the wrong place and the emulator
// dies ("unreachable", "null function").  A batch run needs nothing from
// JavaScript while it runs, so here it never sleeps: turbo keeps DOSBox-X
// from waiting for the wall clock (its only unskippable sleeps), and the
// time of the last wake-up, which it checks before each skippable sleep,
// reads as always recent.  The whole session is then one call into the
// emulator, which leaves it only at its exit.  That call cannot be
// interrupted from its own thread, so the emulator runs in a worker thread
// and the main thread keeps the time limit.
"use strict";

const { execFileSync } = require("child_process");
const fs = require("fs");
const path = require("path");
const v8 = require("v8");
const { Worker, isMainThread, parentPort, workerData } = require("worker_threads");

const EXIT_USAGE = 64; // runtime/sysexits.h
const EXIT_NO_INPUT = 66;
const EXIT_SOFTWARE = 70;
const EXIT_TIMEOUT = 124; // as timeout(1) says it

// The machine types (machines.txt, which the tests read too) and the
// processors of the DOSBox-X in emulators 8.4.2.
const MACHINES = fs.readFileSync(path.join(__dirname, "machines.txt"), "latin1")
    .split("\n").filter((line) => line !== "" && !line.startsWith("#"));
const CPU_TYPES = [
    "auto", "8086", "8086_prefetch", "80186", "80186_prefetch", "286", "286_prefetch",
    "386", "386_prefetch", "486old", "486old_prefetch", "486", "486_prefetch",
    "pentium", "pentium_mmx", "ppro_slow", "pentium_ii", "pentium_iii", "experimental",
];

const LOG = "dosboxx.log";
const SAVEEL = "SAVEEL.BAT";
const END_MARK = "DOSBOXX.END"; // written after RUN.BAT, in C:\

function configuration(machine, cputype)
{
    return [
        // fastbioslogo: the BIOS's start-up screen would wait a second of the
        // wall clock.
        "[dosbox]", `machine=${machine}`, "memsize=4", "fastbioslogo=true",
        "[cpu]", "core=normal", `cputype=${cputype}`,
        // Many cycles to each emulated millisecond: the emulator's work per
        // millisecond costs more than the DOS programs' own.
        "cycles=fixed 300000", "turbo=true",
        "[mixer]", "nosound=true",
        "[speaker]", "pcspeaker=false", "tandy=off",
        "[sblaster]", "sbtype=none",
        "[gus]", "gus=false",
        "[midi]", "mpu401=none",
        "[dos]", "xms=false", "ems=false", "umb=false", "keyboardlayout=none",
        "[autoexec]", "mount c .", "c:", "call RUN.BAT", `echo.>C:\\${END_MARK}`, "exit", "",
    ].join("\n");
}

// Every file under `dir`, by its path relative to it ("D01/SCRIPT.SCR").
function readTree(dir, prefix = "", files = new Map())
{
    for (const entry of fs.readdirSync(path.join(dir, prefix), { withFileTypes: true })) {
        const name = prefix === "" ? entry.name : `${prefix}/${entry.name}`;
        if (entry.isDirectory())
            readTree(dir, name, files);
        else if (entry.isFile() && name !== LOG)
            files.set(name, new Uint8Array(fs.readFileSync(path.join(dir, name))));
    }
    return files;
}

function sameBytes(a, b)
{
    return a !== undefined && a.length === b.length && a.every((byte, i) => byte === b[i]);
}

// DIR made to hold what drive C: held at the end.
function copyBack(dir, before, after)
{
    for (const name of before.keys()) {
        if (!after.has(name))
            fs.rmSync(path.join(dir, name));
    }
    for (const [name, bytes] of after) {
        if (sameBytes(before.get(name), bytes))
            continue;
        fs.mkdirSync(path.dirname(path.join(dir, name)), { recursive: true });
        fs.writeFileSync(path.join(dir, name), bytes);
    }
}

function fail(status, line)
{
    process.stderr.write(`dosboxx_run: ${line}\n`);
    process.exitCode = status;
}

function usageProblem(args)
{
    const [dir, machine, cputype, timeout] = args;
    if (args.length < 3 || args.length > 4)
        return "usage: run.js DIR MACHINE CPUTYPE [TIMEOUT]";
    if (!MACHINES.includes(machine))
        return `'${machine}' is not a DOSBox-X machine type (one of: ${MACHINES.join(" ")})`;
    if (!CPU_TYPES.includes(cputype))
        return `'${cputype}' is not a DOSBox-X processor type (one of: ${CPU_TYPES.join(" ")})`;
    if (timeout !== undefined && !/^[1-9][0-9]{0,4}$/.test(timeout))
        return `'${timeout}' is not a time limit in seconds`;
    if (!fs.existsSync(path.join(dir, "RUN.BAT")))
        return null; // told apart below: a missing input, not a usage error
    return "";
}

function main(args)
{
    const problem = usageProblem(args);
    if (problem === null)
        return fail(EXIT_NO_INPUT, `no RUN.BAT in '${args[0]}'`);
    if (problem !== "")
        return fail(EXIT_USAGE, problem);
    const [dir, machine, cputype, timeout = "120"] = args;

    // Baseline compilation only: the tiers above it compile the large
    // emulator again in the background, which costs a short run more time
    // than it saves.
    v8.setFlagsFromString("--liftoff-only");
    const before = readTree(dir);
    before.delete(SAVEEL); // the runner's own, never copied back
    const drive = new Map(before);
    drive.set(SAVEEL, new Uint8Array(execFileSync("sh", [path.join(__dirname, "..", "save_errorlevel.sh")])));
    const log = [configuration(machine, cputype)];
    const worker = new Worker(__filename, { workerData: { conf: log[0], drive } });
    const limit = setTimeout(() => {
        worker.terminate();
        finish(EXIT_TIMEOUT, `DOSBox-X on machine '${machine}' did not end in ${timeout} seconds`);
    }, Number(timeout) * 1000);
    let done = false;
    function finish(status, line)
    {
        if (done)
            return;
        done = true;
        clearTimeout(limit);
        fs.writeFileSync(path.join(dir, LOG), log.join("\n") + "\n");
        if (status !== 0)
            fail(status, `${line} (its messages: ${path.join(dir, LOG)})`);
    }
    worker.on("message", (m) => {
        if (m.log !== undefined)
            log.push(m.log);
        if (m.after === undefined)
            return;
        const ended = m.after.delete(END_MARK);
        m.after.delete(SAVEEL);
        copyBack(dir, before, m.after);
        if (!ended)
            finish(EXIT_SOFTWARE, `DOSBox-X on machine '${machine}' ended (status ${m.status}) before RUN.BAT did`);
        else
            finish(0, "");
        worker.terminate();
    });
    worker.on("error", (e) => finish(EXIT_SOFTWARE, `DOSBox-X on machine '${machine}' crashed: ${e.message}`));
    worker.on("exit", () => finish(EXIT_SOFTWARE, `DOSBox-X on machine '${machine}' stopped before RUN.BAT ended`));
}

// ---- the worker: one DOSBox-X session -----------------------------------------

// The emulator's folder in its own file system: where its configuration
// goes (.jsdos/) and what "mount c ." makes drive C:.
const HOME = "/home/web_user";

// Drive C: as the emulator's file system holds it.
function driveFiles(FS, root, prefix = "", files = new Map())
{
    for (const name of FS.readdir(prefix === "" ? root : `${root}/${prefix}`)) {
        if (name === "." || name === ".." || (prefix === "" && name === ".jsdos"))
            continue;
        const relative = prefix === "" ? name : `${prefix}/${name}`;
        const full = `${root}/${relative}`;
        if (FS.isDir(FS.stat(full).mode))
            driveFiles(FS, root, relative, files);
        else
            files.set(relative, FS.readFile(full));
    }
    return files;
}

function writeDrive(FS, root, drive)
{
    for (const [name, bytes] of drive) {
        const full = `${root}/${name}`;
        FS.mkdirTree(full.slice(0, full.lastIndexOf("/")));
        FS.writeFile(full, bytes);
    }
}

// Takes the emulator's messages for the log, and sets up the session when
// its runtime is about to start.
function hookTransport(transport, drive)
{
    const module = transport.module;
    const initHandler = transport.initMessageHandler;
    transport.initMessageHandler = (handler) => initHandler((name, props) => {
        if (name === "ws-stdout")
            parentPort.postMessage({ log: props.message });
        else if (name === "ws-log" || name === "ws-warn" || name === "ws-err")
            parentPort.postMessage({ log: `[${name.slice(3)}] ${props.tag}: ${props.message}` });
        return handler(name, props);
    });
    const send = transport.sendMessageToServer;
    transport.sendMessageToServer = (name, props, transfer) => {
        if (name === "wc-run") {
            writeDrive(module.FS, HOME, drive);
            Object.defineProperty(module, "last_wakeup", { get: () => Infinity, set: () => {} });
            module.onExit = (status) => {
                parentPort.postMessage({ log: `[runner] DOSBox-X ended with status ${status} after ${module.sleep_count} sleeps` });
                parentPort.postMessage({ status, after: driveFiles(module.FS, HOME) });
            };
        }
        return send(name, props, transfer);
    };
}

function session({ conf, drive })
{
    const dist = path.dirname(require.resolve("emulators"));
    require("emulators");
    const emulators = global.emulators;
    emulators.pathPrefix = dist + "/";
    const backend = emulators.backend;
    emulators.backend = function (init, transport, options) {
        hookTransport(transport, drive);
        return backend.call(this, init, transport, options);
    };
    emulators.dosboxXNode([conf]).catch((e) => parentPort.postMessage({ log: `[error] ${e.message || e}` }));
}

if (isMainThread)
    main(process.argv.slice(2));
else
    session(workerData);
