"""A pyftpdlib FTP server on a free loopback port, for the end-to-end tests
and the demo.

Run by Debian's python: /usr/bin/python3 ftp_server.py --root DIR --port-file F
When the server listens, its port is written into the port file. Every
command it receives goes, one a line, into --command-log (PASS masked).
Faults for tests: --refuse-stor, --refuse-rename, --cut-stor (the upload's
data connection is dropped halfway), --silent (accept and never greet).
At a given byte N: --cut-stor-at N (the upload's data connection dropped,
426), --short-stor-at N (the upload ends there as if complete, 226),
--disk-full-at N (no room left on the disk); --refuse-rnto (RNFR accepted,
RNTO refused); --drop-after-rnto (the rename done, the connection dropped
before its reply); --cut-retr-at N, --short-retr-at N, --stall-retr-at N (a
download stops there and the server hangs); --slow-retr S (S seconds between
the blocks of a download, --retr-block bytes each).
--no-size-mdtm: a server that tells neither size nor time (no SIZE, MDTM or
MLST); --no-mlst: a server without MLST; --no-stat, --no-list: without STAT
or LIST; --endless-retr: a download that never ends.
With --tls-cert and --tls-key the server speaks explicit FTPS and refuses a
login without it; --weak-tls lets it serve a certificate that OpenSSL's
security level would refuse (a short key, an old digest).
"""

import argparse
import errno
import os
import socket
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def write_port(port_file, port):
    temporary = port_file + ".tmp"
    with open(temporary, "w") as out:
        out.write(str(port))
    os.replace(temporary, port_file)


def silent_server(port_file):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(5)
    write_port(port_file, listener.getsockname()[1])
    held = []
    while True:
        connection, _ = listener.accept()
        held.append(connection)  # open, and never a word


class FaultyProducer:
    """Hands out a download's bytes and ends, breaks or hangs at a byte."""

    def __init__(self, producer, options):
        self.file = producer.file  # read by pyftpdlib
        self.options = options
        self.sent = 0

    def more(self):
        o = self.options
        if o.slow_retr and self.sent > 0:
            time.sleep(o.slow_retr)
        if o.endless_retr:
            self.sent += o.retr_block
            return b"x" * o.retr_block
        limit = min(n for n in (o.cut_retr_at, o.short_retr_at, o.stall_retr_at, 1 << 62)
                    if n is not None)
        block = self.file.read(max(0, min(o.retr_block, limit - self.sent)))
        self.sent += len(block)
        if block:
            return block
        if self.sent < limit or o.short_retr_at is not None:
            return b""  # the end of the file, or a server that says it was
        if o.stall_retr_at is not None:
            time.sleep(3600)  # the whole server hangs
        raise OSError(errno.ECONNRESET, "connection dropped")


def install_byte_faults(handler, options):
    """The faults at byte N of an upload or a download."""
    stor_at = [n for n in (options.cut_stor_at, options.short_stor_at, options.disk_full_at)
               if n is not None]
    retr = any(n is not None for n in (options.cut_retr_at, options.short_retr_at,
                                       options.stall_retr_at, options.slow_retr)) \
        or options.endless_retr
    if retr:
        handler.use_sendfile = False
        push = handler.push_dtp_data

        def push_dtp_data(self, data, isproducer=False, file=None, cmd=None):
            if isproducer and cmd == "RETR":
                data = FaultyProducer(data, options)
            return push(self, data, isproducer, file, cmd)

        handler.push_dtp_data = push_dtp_data

    if stor_at:
        from pyftpdlib.handlers import _FileReadWriteError

        limit = stor_at[0]

        class FaultyDTP(handler.dtp_handler):
            def handle_read(self):
                try:
                    chunk = self.recv(self.ac_in_buffer_size)
                except socket.error:
                    self.handle_error()
                    return
                if not chunk:
                    self.transfer_finished = True
                    return
                room = limit - self.tot_bytes_received
                kept = chunk[:max(room, 0)]
                self.tot_bytes_received += len(kept)
                self.file_obj.write(kept)
                if len(chunk) <= room:
                    return
                if options.disk_full_at is not None:
                    raise _FileReadWriteError(errno.ENOSPC, "No space left on device")
                if options.short_stor_at is not None:
                    self.transfer_finished = True
                    self._resp = ("226 Transfer complete.", lambda *a, **k: None)
                else:
                    self._resp = ("426 Connection closed; transfer aborted.",
                                  lambda *a, **k: None)
                self.close()

            handle_read_event = handle_read

        handler.dtp_handler = FaultyDTP


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--user", default="jan")
    parser.add_argument("--password", default="geheim")
    parser.add_argument("--command-log")
    parser.add_argument("--refuse-stor", action="store_true")
    # Refuses STOR while this file exists: a server that fails for a while.
    parser.add_argument("--refuse-stor-while")
    parser.add_argument("--refuse-rename", action="store_true")
    parser.add_argument("--cut-stor", action="store_true")
    parser.add_argument("--silent", action="store_true")
    parser.add_argument("--cut-stor-at", type=int)
    parser.add_argument("--short-stor-at", type=int)
    parser.add_argument("--disk-full-at", type=int)
    parser.add_argument("--refuse-rnto", action="store_true")
    parser.add_argument("--drop-after-rnto", action="store_true")
    parser.add_argument("--cut-retr-at", type=int)
    parser.add_argument("--short-retr-at", type=int)
    parser.add_argument("--stall-retr-at", type=int)
    parser.add_argument("--slow-retr", type=float)
    parser.add_argument("--retr-block", type=int, default=65536)
    parser.add_argument("--no-size-mdtm", action="store_true")
    parser.add_argument("--no-mlst", action="store_true")
    parser.add_argument("--no-stat", action="store_true")
    parser.add_argument("--no-list", action="store_true")
    parser.add_argument("--endless-retr", action="store_true")
    parser.add_argument("--weak-tls", action="store_true")
    parser.add_argument("--tls-cert")
    parser.add_argument("--tls-key")
    options = parser.parse_args()

    if options.silent:
        silent_server(options.port_file)
        return

    authorizer = DummyAuthorizer()
    authorizer.add_user(options.user, options.password, options.root, perm="elradfmwMT")

    command_log = options.command_log
    base = FTPHandler
    if options.tls_cert:
        from pyftpdlib.handlers import TLS_FTPHandler

        base = TLS_FTPHandler
        base.certfile = options.tls_cert
        base.keyfile = options.tls_key
        base.tls_control_required = True
        base.tls_data_required = True
        if options.weak_tls:
            from OpenSSL import SSL

            context = SSL.Context(SSL.TLS_SERVER_METHOD)
            context.set_cipher_list(b"DEFAULT:@SECLEVEL=0")
            context.use_certificate_chain_file(options.tls_cert)
            context.use_privatekey_file(options.tls_key)
            base.ssl_context = context

    class Handler(base):
        if options.tls_cert:
            from pyftpdlib.handlers import TLS_DTPHandler

            class dtp_handler(TLS_DTPHandler):
                # curl begins the data connection's TLS handshake before it
                # sends RETR or STOR: let the handshake run instead of taking
                # the early bytes for a closed connection.
                def readable(self):
                    if getattr(self, "_ssl_accepting", False):
                        return True
                    return super().readable()

        def pre_process_command(self, line, cmd, arg):
            if command_log:
                shown = "PASS ******" if cmd == "PASS" else line
                with open(command_log, "a", encoding="utf-8", errors="replace") as out:
                    out.write(shown + "\n")
            return super().pre_process_command(line, cmd, arg)

        def ftp_STOR(self, file, mode="w"):
            if options.refuse_stor or (options.refuse_stor_while
                                       and os.path.exists(options.refuse_stor_while)):
                self.respond("553 Storing refused.")
                return
            return super().ftp_STOR(file, mode)

        def ftp_RNFR(self, path):
            if options.refuse_rename:
                self.respond("550 Renaming refused.")
                return
            return super().ftp_RNFR(path)

        def ftp_RNTO(self, path):
            if options.refuse_rnto:
                self.respond("553 Renaming refused.")
                return
            if options.drop_after_rnto:
                # Renamed, but the reply never leaves.
                self.respond = lambda *args, **kwargs: None
                super().ftp_RNTO(path)
                self.close()
                return
            return super().ftp_RNTO(path)

        def ftp_SIZE(self, path):
            if options.no_size_mdtm:
                self.respond('500 Command "SIZE" not understood.')
                return
            return super().ftp_SIZE(path)

        def ftp_MDTM(self, path):
            if options.no_size_mdtm:
                self.respond('500 Command "MDTM" not understood.')
                return
            return super().ftp_MDTM(path)

        def ftp_MLST(self, path):
            if options.no_size_mdtm or options.no_mlst:
                self.respond('500 Command "MLST" not understood.')
                return
            return super().ftp_MLST(path)

        def ftp_STAT(self, path):
            if options.no_stat:
                self.respond('500 Command "STAT" not understood.')
                return
            return super().ftp_STAT(path)

        def ftp_LIST(self, path):
            if options.no_list:
                self.respond('500 Command "LIST" not understood.')
                return
            return super().ftp_LIST(path)

        def on_file_received(self, file):
            pass

    if options.cut_stor:
        from pyftpdlib.handlers import DTPHandler

        class CuttingDTP(Handler.dtp_handler if options.tls_cert else DTPHandler):
            def handle_read(self):
                # Take a few bytes, then drop the data connection.
                self.recv(16)
                self.cmd_channel.respond("426 Connection closed; transfer aborted.")
                self.close()

            handle_read_event = handle_read

        Handler.dtp_handler = CuttingDTP

    install_byte_faults(Handler, options)
    Handler.authorizer = authorizer
    Handler.banner = "wexel test server"
    Handler.auth_failed_timeout = 0  # tests try wrong passwords on purpose
    server = FTPServer(("127.0.0.1", 0), Handler)
    write_port(options.port_file, server.address[1])
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    import logging

    logging.basicConfig(level=logging.CRITICAL)
    main()
