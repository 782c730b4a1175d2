"""A speech server for Orca that says nothing: Orca writes what it would
speak to its debug log before it hands it to the server, and that log is what
the test reads. (The real servers need an audio device and may hang without
one.) Named in the test's Orca settings as the speech server factory.

Orca does not flush its log; the server does, whenever it is handed
something, so that the test reads each phrase as soon as it is said."""


def _flush_orca_log():
    try:
        from orca import debug
    except ImportError:
        return
    log = getattr(debug, "debugFile", None)
    if log is not None:
        log.flush()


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

    # Every other request (speak, stop, rate, pitch...) is accepted, and
    # only flushes the log.
    def __getattr__(self, name):
        return lambda *args, **kwargs: _flush_orca_log()
