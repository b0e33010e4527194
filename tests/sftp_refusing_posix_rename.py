"""An SFTP server that offers posix-rename@openssh.com but refuses every
such request, as a host's restricted SFTP server may: OpenSSH's
sftp-server behind a filter that answers those requests itself with
"permission denied" and passes everything else on. Each refusal is noted
in a file, so a test can tell the refusal happened.

Run as sshd's Subsystem: sftp_refusing_posix_rename.py NOTES SFTP-SERVER
"""

import struct
import subprocess
import sys
import threading

EXTENDED, STATUS = 200, 101
PERMISSION_DENIED = 3
REQUEST = b"posix-rename@openssh.com"


def read_exactly(stream, size):
    data = b""
    while len(data) < size:
        piece = stream.read(size - len(data))
        if not piece:
            return None
        data += piece
    return data


def read_packet(stream):
    head = read_exactly(stream, 4)
    if head is None:
        return None
    body = read_exactly(stream, struct.unpack(">I", head)[0])
    return None if body is None else head + body


def refusal(request_id):
    message = b"posix-rename refused here"
    body = struct.pack(">BII", STATUS, request_id, PERMISSION_DENIED)
    body += struct.pack(">I", len(message)) + message + struct.pack(">I", 0)
    return struct.pack(">I", len(body)) + body


def main():
    notes, server = sys.argv[1], sys.argv[2]
    child = subprocess.Popen([server], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    out = sys.stdout.buffer
    lock = threading.Lock()

    def send(packet):
        with lock:
            out.write(packet)
            out.flush()

    def relay():
        while (packet := read_packet(child.stdout)) is not None:
            send(packet)

    threading.Thread(target=relay, daemon=True).start()
    while (packet := read_packet(sys.stdin.buffer)) is not None:
        if packet[4] == EXTENDED:
            request_id, length = struct.unpack(">II", packet[5:13])
            if packet[13:13 + length] == REQUEST:
                with open(notes, "a") as f:
                    f.write("refused posix-rename\n")
                send(refusal(request_id))
                continue
        child.stdin.write(packet)
        child.stdin.flush()
    child.stdin.close()
    child.wait()


if __name__ == "__main__":
    main()
