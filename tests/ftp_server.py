"""A pyftpdlib FTP server on a free loopback port, for the end-to-end tests
and the demo.

Run by Debian's python: /usr/bin/python3 ftp_server.py --root DIR --port-file F
When the server listens, its port is written into the port file. Every
command it receives goes, one a line, into --command-log (PASS masked).
Faults for tests: --refuse-stor, --refuse-rename, --cut-stor (the upload's
data connection is dropped halfway), --silent (accept and never greet).
With --tls-cert and --tls-key the server speaks explicit FTPS and refuses a
login without it.
"""

import argparse
import os
import socket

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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--user", default="jan")
    parser.add_argument("--password", default="geheim")
    parser.add_argument("--command-log")
    parser.add_argument("--refuse-stor", action="store_true")
    parser.add_argument("--refuse-rename", action="store_true")
    parser.add_argument("--cut-stor", action="store_true")
    parser.add_argument("--silent", action="store_true")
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
            if options.refuse_stor:
                self.respond("553 Storing refused.")
                return
            return super().ftp_STOR(file, mode)

        def ftp_RNFR(self, path):
            if options.refuse_rename:
                self.respond("550 Renaming refused.")
                return
            return super().ftp_RNFR(path)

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
