"""A speech server for Orca that says nothing: Orca writes what it would
speak to its debug log before it hands it to the server, and that log is what
the test reads. (The real servers need an audio device and may hang without
one.) Named in the test's Orca settings as the speech server factory.

The server adds to the log, with the time (the system's monotonic clock),
each phrase it is handed and each time Orca stops the speech, so that the
test can tell whether a phrase would have been heard whole. Orca does not
flush its log; the server does, whenever it is handed something, so that the
test reads each phrase as soon as it is said."""

import time


def _log(line=None):
    try:
        from orca import debug
    except ImportError:
        return
    log = getattr(debug, "debugFile", None)
    if log is None:
        return
    if line is not None:
        log.write(f"SILENT SPEECH SERVER: {time.monotonic():.3f} {line}\n")
    log.flush()


def _spoken(text):
    return " ".join(str(text).split())


class SpeechServer:
    _server = None

    @staticmethod
    def getFactoryName():
        return "silent"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._server is None:
            SpeechServer._server = SpeechServer()
        return SpeechServer._server

    @staticmethod
    def shutdownActiveServers():
        pass

    def getInfo(self):
        return ["silent", "silent"]

    # The names Orca 48 asks for.
    get_speech_server = getSpeechServer

    def get_info(self):
        return self.getInfo()

    def getVoiceFamilies(self):
        return []

    def getOutputModule(self):
        return "silent"

    # What is said, and what stops it.
    def speak(self, text=None, acss=None, interrupt=True):
        if text:
            _log(f"speaks '{_spoken(text)}'")
        else:
            _log()

    def speakCharacter(self, character, acss=None):
        _log(f"speaks '{_spoken(character)}'")

    def speakKeyEvent(self, event, acss=None):
        name = event.getKeyName() if hasattr(event, "getKeyName") else str(event)
        _log(f"speaks '{_spoken(name)}'")

    def stop(self):
        _log("stops")

    speak_character = speakCharacter
    speak_key_event = speakKeyEvent

    # Every other request (rate, pitch...) is accepted, and only flushes
    # the log.
    def __getattr__(self, name):
        return lambda *args, **kwargs: _log()
