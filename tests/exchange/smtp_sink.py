"""A throw-away SMTP server for the mail tests: STARTTLS and login required, one account.

usage: smtp_sink.py HOST CERT KEY LOGIN PASSWORD OUTDIR
Listens on a free port of HOST, prints "ready <port>" once it listens and stops when its
standard input is closed. Each mail accepted
goes into OUTDIR/<n>/: from, to, subject, body, and attachment-<file name> with the bytes sent;
every recipient given (RCPT TO), one a line, into OUTDIR/rcpt.log.
"""
import email
import email.policy
import logging
import os
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

# The refused handshakes the tests provoke are expected: no tracebacks for them.
logging.getLogger("mail.log").setLevel(logging.CRITICAL)

host, cert, key, login, password, out = sys.argv[1:7]


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


class Sink:
    def __init__(self):
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        # Every recipient the server hears, accepted mail or not.
        with open(os.path.join(out, "rcpt.log"), "a") as f:
            f.write(address + "\n")
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        folder = os.path.join(out, str(self.count))
        os.makedirs(folder)
        msg = email.message_from_bytes(envelope.content, policy=email.policy.default)
        write(folder, "from", envelope.mail_from)
        write(folder, "to", ",".join(envelope.rcpt_tos))
        write(folder, "subject", str(msg["subject"]))
        for part in msg.walk():
            if part.get_content_disposition() == "attachment":
                write(folder, "attachment-" + part.get_filename(), part.get_payload(decode=True))
            elif part.get_content_type() == "text/plain":
                write(folder, "body", part.get_content())
        return "250 OK"


def authenticate(server, session, envelope, mechanism, auth_data):
    ok = (isinstance(auth_data, LoginPassword) and auth_data.login == login.encode()
          and auth_data.password == password.encode())
    return AuthResult(success=ok, handled=False)


with socket.socket() as probe:
    probe.bind((host, 0))
    port = probe.getsockname()[1]

context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
context.load_cert_chain(cert, key)
controller = Controller(Sink(), hostname=host, port=port, tls_context=context,
                        require_starttls=True, auth_required=True, auth_require_tls=True,
                        authenticator=authenticate)
controller.start()
print("ready", port, flush=True)
sys.stdin.read()
controller.stop()
